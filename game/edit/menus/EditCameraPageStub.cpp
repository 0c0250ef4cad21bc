// A stand-in for the camera page until the camera event editor comes: the
// page closes back to the menu's top page at once. The camera editor's own
// files replace this one (delete it then).
#include "game/edit/menus/CEditCameraMenu.h"

void CEditCameraMenu::UpdateCameraPage() {
  ResetCameraPage();
  state = kStateTop;
}

void CEditCameraMenu::ResetCameraPage() {
  cameraPageState = -3;
  previousCameraPageState = -3;
  controllerMode = 0;
  captureStep = 0;
  cameraListPosition = 0;
  longestDuration = 0;
  heldTime = 0.0f;
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  cameraLimits = stage::CameraLimits{};
  workingKey = backupKey = initialKey = KeyRecord{};
  workingKey.preset = backupKey.preset = initialKey.preset = 65535;
  presetPageState = 0;
  previousPresetPageState = 0;
  previewTime = 0.0f;
  spanLineShown = 0;
}

void CEditCameraMenu::SetupController() {}

const char* CEditCameraMenu::CameraPresetName(int32_t) { return ""; }
