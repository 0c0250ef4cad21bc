// The camera page of the camera menu (its state 0): the dispatcher of the
// camera page states, the opening and closing, the camera list and what the
// sub-pages share. The page edits a working copy of the camera event at the
// cursor; only the list's closing decides whether it stays.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

using Gap::Math::igVec3f;

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// The camera list's rows; row 7 finishes.
constexpr int32_t kListRows = 8;
constexpr int32_t kFinishRow = 7;
// The info panel's background and the span line's rectangle.
constexpr int32_t kPanelRect = 0;
constexpr int32_t kSpanRect = 1;
// The controller-mode tabs.
constexpr int32_t kActiveTabSprite = 62;
constexpr int32_t kActiveTabBlinkSprite = 63;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

// --- Key records and the working event ---------------------------------------------

void CEditCameraMenu::ResetKeyRecord(KeyRecord* key) {
  *key = KeyRecord{};
  // The preset is set after the clearing, so an empty record stands for a user shot and not for
  // whichever preset the cleared value would select.
  key->preset = kEditUserShot;
}

void CEditCameraMenu::CopyKeyRecord(KeyRecord* destination, const KeyRecord& source) { *destination = source; }

void CEditCameraMenu::StartFromEnd(KeyRecord* key) { key->start = key->end; }

// Stores the working record through the edit's cursor, so callers first put the cursor back on the
// slot where the page was opened. The record holds easing in whole percent and the event holds
// fractions: 25 becomes 0.25.
void CEditCameraMenu::WriteWorkingCamera() {
  const KeyRecord& k = workingKey;
  edit->PutCamera(k.duration, k.start, k.end, k.preset, -1, static_cast<float>(k.easePoint) / 100.0f,
                  static_cast<float>(k.easeStrength) / 100.0f);
}

void CEditCameraMenu::ShowViewForDuration() {
  // A shot with no duration has no movement to begin, so its end view is the one shown. The view
  // is applied at once because this controller drives the picture, while startView and endView
  // only store values.
  CopyControllerView(controller, workingKey.duration > 0 ? startView : endView, true);
}

const char* CEditCameraMenu::CameraPresetName(int32_t preset) { return Text(EditCameraPresets(preset).name); }

// --- The controller ------------------------------------------------------------------

void CEditCameraMenu::SetupController() {
  workingKey.start = edit->GetKeptCamera();
  // Base and limits must be filled before Init takes them. All of this comes before any
  // SetControllerFromCamera call, which measures its distance offset from the controller's base
  // distance.
  BuildControllerBase(edit->GetKeptCamera(), &baseCamera, &cameraLimits);
  controller.Init(&baseCamera, &cameraLimits, true);
}

void CEditCameraMenu::SetControllerMode(int32_t mode) {
  controller.panMode = mode == 0 ? 1 : 0;
  // Tabs are 90 pixels apart from x 8, so mode 2 lands on 188. Both sprites move together to keep
  // the blinking one over the tab. controllerMode is not changed here.
  const float x = 8.0f + 90.0f * static_cast<float>(mode);
  ui::GetSpriteManager().SetPosition(kGroup, kActiveTabSprite, x, 55.0f);
  ui::GetSpriteManager().SetPosition(kGroup, kActiveTabBlinkSprite, x, 55.0f);
}

CEditCameraMenu::CameraKey CEditCameraMenu::ReadSceneCamera() const {
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  // The scene camera is brought up to the current time first; otherwise the getters would return
  // the view of its last update. The method is const for the menu, but it does advance the shared
  // scene camera.
  camera.Update(absoluteTime, frameTime);
  CameraKey key{};
  camera.GetWorldEye(key.eye);
  camera.GetTarget(key.target);
  camera.GetWorldUp(key.up);
  return key;
}

void CEditCameraMenu::SetCameraHelp(int32_t row) {
  // The row is added to a text id, so the path texts must stay consecutive and in row order.
  SetRowPath(edit::kEditTextCameraPathShot, edit::kEditTextCameraPathPresets + row);
}

// --- The page ------------------------------------------------------------------------

void CEditCameraMenu::ResetCameraPage() {
  cameraPageState = -3;
  // Both states get the same value, so UpdateCameraPage sees no page change after a reset.
  previousCameraPageState = -3;
  controllerMode = 0;
  captureStep = 0;
  cameraListPosition = 0;
  longestDuration = 0;
  heldTime = 0.0f;
  blinkTimers[0] = blinkTimers[1] = 0.0f;
  cameraLimits = stage::CameraLimits{};
  ResetKeyRecord(&workingKey);
  ResetKeyRecord(&backupKey);
  ResetKeyRecord(&initialKey);
  presetPageState = 0;
  previousPresetPageState = 0;
  previewTime = 0.0f;
  spanLineShown = 0;
  // Back to the kept camera's own view, without limits; before the first
  // set-up there is no base to go back to.
  controller.Reset();
  if (baseCamera.farPlane > 0.0f) controller.Init(&baseCamera, &cameraLimits, false);
}

void CEditCameraMenu::UpdateCameraPage() {
  // States 0 to 6 are the list's row numbers, so reordering the rows means reordering these cases.
  // -3 opens the page, -1 is the list, and -2 has no case because closing is handled below, after
  // the page has run.
  switch (cameraPageState) {
    case -3:
      OpenCameraPage();
      break;
    case -1:
      UpdateCameraList();
      break;
    case 0:
      UpdatePresetPages();
      break;
    case 1:
      UpdateFramingPage();
      break;
    case 2:
    case 3:
      UpdateCameraEditPage();
      break;
    case 4:
      UpdateDurationPage();
      break;
    case 5:
      UpdateCurvePage();
      break;
    case 6:
      UpdatePreviewPage();
      break;
    default:
      break;
  }
  if (state != kStateCamera) return;  // the page did not open
  DrawSpanLine(workingKey.duration, spanLineShown != 0);
  if (pageStep == kStepRun && infoPanel != nullptr) infoPanel->Draw();
  // Tested after the switch, so a list that sets -2 is closed in the same frame.
  if (cameraPageState == -2) {
    CloseCameraPage();
  } else if (cameraPageState != previousCameraPageState) {
    // A page changes the state while it runs, and the new page first runs next frame. Clearing the
    // shared list in between gives it an empty, disabled list to fill.
    previousCameraPageState = cameraPageState;
    if (scrollList != nullptr) scrollList->Clear();
  }
}

void CEditCameraMenu::OpenCameraPage() {
  // The marker model: polled until it has loaded or failed for good (a
  // missing model gives a bare marker, and the page opens without it).
  if (!controller.LoadGuide()) return;
  // Without memory for the info panel the page does not open.
  infoPanel = CCameraInfoPanel::Allocate();
  if (infoPanel == nullptr) {
    PlaySound(5);
    // The guide has already loaded by now, so it is given back before returning to the top menu.
    controller.ReleaseGuide();
    state = kStateTop;
    pageStep = kStepEnter;
    return;
  }
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.ReleaseScenes();
  camera.UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  session->RestoreProjection();
  infoPanel->Create(edit, kPanelRect);
  ui::CUiContext::FillRect(kSpanRect, 0, 0, 0, 128, 0.0f, 171.0f, 320.0f, 20.0f, 5.0f);
  ShowMenuSprites(false);
  SetupController();

  int32_t duration = 0;
  int32_t preset = kEditUserShot;
  float easePoint = 0.0f;
  float easeStrength = 1.0f;
  CameraKey start{};
  CameraKey end{};
  const int32_t cursor = edit->GetCursorAbsoluteSlot();
  if (edit->GetEventList()->GetCamera(&duration, &start, &end, &easePoint, &easeStrength, &preset, cursor)) {
    eventExisted = 1;
    workingKey.start = start;
    workingKey.end = end;
    workingKey.duration = duration;
    workingKey.preset = preset;
    workingKey.easePoint = static_cast<int32_t>(100.0f * easePoint);
    workingKey.easeStrength = static_cast<int32_t>(100.0f * easeStrength);
    // Taken before the duration is shortened below, so answering no puts back the event exactly as
    // long as it was. backupKey is taken after the shortening.
    initialKey = workingKey;
  } else {
    // A new shot starts where the one in effect ended.
    int32_t found = 0;
    if (edit->GetEventList()->GetLastCamera(&duration, &start, &end, &easePoint, &easeStrength, &preset, cursor,
                                            &found)) {
      workingKey.end = end;
      StartFromEnd(&workingKey);
    }
    eventExisted = 0;
    workingKey.duration = 0;
    workingKey.easePoint = 0;
    workingKey.easeStrength = 100;
    workingKey.preset = kEditUserShot;
  }
  longestDuration = SlotsToNextEvent(kEventCamera);
  // A shot may not run into the next camera event: a duration of 48 with the next event 32 slots
  // away becomes 32.
  if (workingKey.duration > longestDuration) workingKey.duration = longestDuration;
  backupKey = workingKey;

  // The one controller turns each camera into orbit values, and the result is copied out without
  // being applied. The end is converted twice because the start overwrites it in between. A camera
  // with no usable direction leaves the controller unchanged, so its copy repeats the view
  // converted before it.
  SetControllerFromCamera(controller, workingKey.end);
  CopyControllerView(initialEndView, controller, false);
  SetControllerFromCamera(controller, workingKey.start);
  CopyControllerView(startView, controller, false);
  SetControllerFromCamera(controller, workingKey.end);
  CopyControllerView(endView, controller, false);
  ShowViewForDuration();

  singerMotionOn[0] = singerMotionOn[1] = 1;
  infoPanel->SetSpeedValue(0.5f);
  // The panel only holds the number, so the controller must be told as well. 0.5 gives an angle
  // speed of 1 and a distance and pan speed of 7.5.
  SetControllerSpeed(controller, infoPanel->GetSpeedValue());
  cameraPageState = -1;
}

void CEditCameraMenu::CloseCameraPage() {
  state = kStateTop;
  pageStep = kStepEnter;
  ResetCameraPage();
  controller.ReleaseGuide();
  if (infoPanel != nullptr) {
    // Destroy deletes the sprites and the background, Release only frees the memory, so the order
    // matters. The pointer is cleared because UpdateCameraPage tests it before drawing.
    infoPanel->Destroy();
    CCameraInfoPanel::Release(infoPanel);
    infoPanel = nullptr;
  }
  ui::CUiContext::RemoveRect(kSpanRect);
}

// --- The camera list -----------------------------------------------------------------

void CEditCameraMenu::UpdateCameraList() {
  // Entering builds the list, one settling frame passes, and only then is input read. An unknown
  // step falls back to entering, which rebuilds the list.
  if (pageStep == kStepEnter) {
    SetCategoryPath(edit::kEditTextCameraPathShot);
    session->ShowHelpPanel(Text(edit::kEditTextCameraRowHelp0 + cameraListPosition));
    session->ShowNoticeBanner({51, 32, 2, 11});
    spanLineShown = 1;
    infoPanel->SetShown(false);
    scrollList->Clear();
    scrollList->SetEnabled(true);
    scrollList->SetCount(kListRows);
    for (int32_t row = 0; row < kListRows; ++row) scrollList->SetItemText(row, Text(edit::kEditTextCameraRow0 + row));
    // Comes after SetCount because a selection not below the count becomes 0. With the count of 1
    // that Clear leaves, returning from row 5 would land on row 0.
    scrollList->SetSelection(cameraListPosition);
    pageStep = kStepSettle;
    return;
  }
  if (pageStep == kStepSettle) {
    pageStep = kStepRun;
    return;
  }
  if (pageStep != kStepRun) {
    pageStep = kStepEnter;
    return;
  }
  if (confirm.running != 0) {
    if (RunConfirmDialog()) return;
    // The answer decides what stays of the page's changes.
    edit->SetCursorMeasure(startMeasure);
    edit->SetCursorSlot(startSlot);
    // Yes writes the working record. No restores the event found on opening, or removes the camera
    // at the cursor if there was none. All three act at the cursor, which is why it was moved back
    // first.
    if (confirm.answer != 0) {
      WriteWorkingCamera();
    } else if (eventExisted != 0) {
      const KeyRecord& k = initialKey;
      edit->PutCamera(k.duration, k.start, k.end, k.preset, -1, static_cast<float>(k.easePoint) / 100.0f,
                      static_cast<float>(k.easeStrength) / 100.0f);
    } else {
      edit->RemoveCameraAtCursor();
    }
    column = startSlot;
    cameraPageState = -2;
    cameraListPosition = 0;
    pageStep = kStepEnter;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  const int32_t row = scrollList->GetSelection();
  // One button is handled per frame, in the order CIRCLE, CROSS, SQUARE, and the list moves only
  // when none of them was pressed.
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    if (row == kFinishRow) {
      edit->SetCursorMeasure(startMeasure);
      edit->SetCursorSlot(startSlot);
      // Finishing keeps the changes without asking; the question belongs to CROSS alone.
      WriteWorkingCamera();
      column = startSlot;
      cameraPageState = -2;
      cameraListPosition = 0;
    } else {
      cameraPageState = row;
      // Remembered so that the list opens again on the row the sub-page was chosen from.
      cameraListPosition = row;
      if (row == 0) presetPageState = previousPresetPageState = -1;
    }
    pageStep = kStepEnter;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    spanLineShown = 0;
    // CROSS does not leave yet. The dialog runs on the following frames through the branch above,
    // and the list is disabled so that its cursor stays still meanwhile.
    StartConfirmDialog(kAskKeep);
    scrollList->SetEnabled(false);
  } else if (pad->IsPressed(kPadSquare)) {
    // A shortcut to the preview from any row. The current row is kept, so the list returns there
    // and not to the preview's own row.
    cameraPageState = 6;
    cameraListPosition = row;
    pageStep = kStepEnter;
  } else if (scrollList->HandleInput() != 0) {
    session->ShowHelpPanel(Text(edit::kEditTextCameraRowHelp0 + scrollList->GetSelection()));
  }
}
