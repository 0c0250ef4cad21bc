// The camera page's preset pages: the two groups (still shots, moving
// shots) and the list of each group's shots, whose selected shot plays
// over and over until the player decides.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/menus/EditCameraInfoPanel.h"
#include "game/edit/menus/EditCameraPresets.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

// The first row of group 0 (still shots) or 1 (moving shots), and its rows.
int32_t FirstRow(int32_t group) { return group == 0 ? 0 : kEditFirstMovingPreset; }
// The groups meet at kEditFirstMovingPreset and together cover the whole table, so a list line
// plus FirstRow gives the table row.
int32_t GroupRows(int32_t group) {
  return group == 0 ? kEditFirstMovingPreset : kEditCameraPresets - kEditFirstMovingPreset;
}

// Turns one end of a table row into a key camera. A row outside the table gives the camera of row
// 0, because EditCameraPresets falls back to it.
CKruEditData::CameraKey PresetCamera(int32_t row, bool end) {
  CKruEditData::CameraKey camera{};
  const EditCameraPreset& preset = EditCameraPresets(row);
  SetCameraFromFloats(&camera, end ? preset.end : preset.start);
  return camera;
}

}  // namespace

// State -1 is the choice of group, 0 and 1 are the lists of shots. A change of state clears the
// list and starts the new page from its enter step, so setting presetPageState is enough to
// switch.
void CEditCameraMenu::UpdatePresetPages() {
  if (presetPageState != previousPresetPageState) {
    previousPresetPageState = presetPageState;
    scrollList->Clear();
    pageStep = kStepEnter;
  }
  if (presetPageState == -1) {
    UpdatePresetGroups();
  } else {
    UpdatePresetList(presetPageState);
  }
}

void CEditCameraMenu::UpdatePresetGroups() {
  if (pageStep == kStepEnter) {
    SetCameraHelp(0);
    session->ShowNoticeBanner({51, 2, 11});
    spanLineShown = 0;
    // The player's own shot has no row in the table, so it is replaced by row 0 before the group
    // is worked out. Cross still brings it back from backupKey.
    if (workingKey.preset == kEditUserShot) workingKey.preset = 0;
    const int32_t group = workingKey.preset >= kEditFirstMovingPreset ? 1 : 0;
    // The texts of the moving group directly follow those of the still group, hence the id plus
    // group.
    session->ShowHelpPanel(Text(edit::kEditTextCameraGroupStillHelp + group));
    scrollList->Clear();
    scrollList->SetEnabled(true);
    scrollList->SetCount(2);
    scrollList->SetItemText(0, Text(edit::kEditTextCameraGroupStill));
    scrollList->SetItemText(1, Text(edit::kEditTextCameraGroupMoving));
    scrollList->SetSelection(group);
    pageStep = kStepSettle;
    return;
  }
  if (pageStep != kStepRun) {
    // Settling leads to running after one frame; any other step starts the page again.
    pageStep = pageStep == kStepSettle ? kStepRun : kStepEnter;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    // The selected line is the group number itself, 0 or 1, and becomes the next page state.
    presetPageState = scrollList->GetSelection();
    pageStep = kStepEnter;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    workingKey = backupKey;
    cameraPageState = -1;
    pageStep = kStepEnter;
  } else if (scrollList->HandleInput() != 0) {
    session->ShowHelpPanel(Text(edit::kEditTextCameraGroupStillHelp + scrollList->GetSelection()));
  }
}

void CEditCameraMenu::StartPresetPreview(int32_t row) {
  const EditCameraPreset& preset = EditCameraPresets(row);
  // The length is stored in slots, so its time in seconds depends on where the cursor stands in
  // the song.
  const float seconds = edit->SlotSpanSeconds(edit->GetCursorAbsoluteSlot(), preset.duration);
  // The last two values are the ease point and strength as fractions, so a preset is shown with
  // point 0 and strength 100 percent, whatever the working key holds.
  edit->StartCameraMove(PresetCamera(row, false), PresetCamera(row, true), seconds, 0.0f, 1.0f);
}

void CEditCameraMenu::UpdatePresetList(int32_t group) {
  const int32_t first = FirstRow(group);
  const int32_t rows = GroupRows(group);
  if (pageStep == kStepEnter) {
    session->SetHelpText(Text(edit::kEditTextCameraPathShot), Text(edit::kEditTextCameraPathPresets),
                         Text(edit::kEditTextCameraGroupStill + group));
    session->ShowHelpPanel(Text(edit::kEditTextCameraGroupStillHelp + group));
    session->ShowNoticeBanner({51, 16, 2, 11});
    spanLineShown = 0;
    infoPanel->SetShown(true);
    infoPanel->SetSpeedArrows(false);
    const int32_t preset = workingKey.preset;
    const int32_t selection = preset >= first && preset < first + rows ? preset - first : 0;
    scrollList->Clear();
    scrollList->SetEnabled(true);
    scrollList->SetWide(true);
    scrollList->SetCount(rows);
    for (int32_t i = 0; i < rows; ++i) scrollList->SetItemText(i, CameraPresetName(first + i));
    scrollList->SetSelection(selection);
    // From here on the preset in workingKey names the shot being played, which is how the code at
    // the end notices a new selection.
    workingKey.preset = first + selection;
    StartPresetPreview(workingKey.preset);
    pageStep = kStepSettle;
    return;
  }
  if (pageStep != kStepRun) {
    pageStep = pageStep == kStepSettle ? kStepRun : kStepEnter;
    return;
  }
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  const int32_t row = first + scrollList->GetSelection();
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    const EditCameraPreset& preset = EditCameraPresets(row);
    workingKey.start = PresetCamera(row, false);
    workingKey.end = PresetCamera(row, true);
    workingKey.preset = row;
    // A preset may be longer than the space there is: 24 slots with a longest duration of 16
    // become 16.
    workingKey.duration = preset.duration < longestDuration ? preset.duration : longestDuration;
    // The controller serves to turn each camera into a view. It is loaded with the start, then the
    // end, each saved in turn, and finally set back to the start view.
    SetControllerFromCamera(controller, workingKey.start);
    CopyControllerView(startView, controller, false);
    SetControllerFromCamera(controller, workingKey.end);
    CopyControllerView(endView, controller, false);
    CopyControllerView(controller, startView, true);
    ShowViewForDuration();
    backupKey = workingKey;
    cameraPageState = -1;
    pageStep = kStepEnter;
    return;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    // Scrolling has changed the preset in workingKey, so the committed shot is restored before
    // going back to the groups.
    workingKey = backupKey;
    CopyControllerView(controller, startView, true);
    presetPageState = -1;
    return;
  }
  // The info panel only gets the input that the list did not use.
  if (scrollList->HandleInput() == 0) infoPanel->HandleInput();
  // The selected shot plays over and over; a new selection starts anew.
  const int32_t selected = first + scrollList->GetSelection();
  if (workingKey.preset == selected) {
    // A result of 0 means the move has ended, and it begins again from its start camera.
    if (edit->StepCameraMove(frameTime) == 0) StartPresetPreview(selected);
  } else {
    workingKey.preset = selected;
    StartPresetPreview(selected);
  }
}
