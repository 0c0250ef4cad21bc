// The singer action menu's move group (item 0): its dispatcher, opening
// and closing, and the move list. The group edits the current singer's
// working placement record; the editors behind the list's rows change it,
// and the event list gets it when the group is applied (the list's last
// row, or yes in the confirm dialog), or is put back as it was (no).
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMapPanel.h"
#include "game/edit/singer/EditMovePagesRules.h"
#include "game/ui/CUiContext.h"

namespace {

using ui::CUiContext;

// The marker model that shows where the placed singer stands.
constexpr int32_t kMarkerModelFile = 2304;
// Rectangle 0 backs the value line; the map panel keeps rectangle 1.
constexpr int32_t kValueLineRect = 0;
constexpr int32_t kMapPanelRect = 1;
constexpr float kPanelSpeed = 0.5f;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }
const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

// --- The group's frame ---------------------------------------------------------------

void CEditCharaMenu::UpdateMoveGroup() {
  switch (moveSubState) {
    case kMoveOpen:
      OpenMoveGroup();
      break;
    case kMoveList:
      UpdateMoveList();
      break;
    case kMoveTargets:
      UpdateTargetPresets();
      break;
    case kMovePlacement:
      UpdatePlacementEditor();
      break;
    case kMoveStartPoint:
      UpdateStartPointEditor();
      break;
    case kMoveEndPoint:
      UpdateEndPointEditor();
      break;
    case kMoveSpan:
      UpdateMoveSpanEditor();
      break;
    case kMoveWalkPreview:
      UpdateWalkPreview();
      break;
    default:
      break;
  }
  if (pageStep == 2 && mapPanel != nullptr) mapPanel->Update();
  DrawValueLine(moveWorking[currentSinger].span, valueLineShown != 0);
  if (moveSubState == kMoveClose) {
    CloseMoveGroup();
  } else if (moveSubState != movePreviousSubState) {
    movePreviousSubState = moveSubState;
    if (scrollList != nullptr) scrollList->Clear();
  }
}

void CEditCharaMenu::OpenMoveGroup() {
  // Polled while the loader works on the marker. A marker that failed to
  // load is dropped and the group opens without it, rather than waiting on.
  if (markerModel.GetNode() == nullptr) {
    stage::CModelObject::NodeRef node;
    stage::CModelObject::Load(node, &markerModel, kMarkerModelFile, stage::kPlayNone, false, false);
    if (!node) return;
    if (markerModel.GetSceneInfo() == nullptr) markerModel.Release();
  }
  mapPanel = CEditMovePanel::Create(edit, kMapPanelRect);
  if (mapPanel == nullptr) {
    // No memory for the map panel: the group does not open.
    PlaySound(5);
    ReleaseMoveMarkers();
    ResetMoveGroup();
    state = kStateTop;
    pageStep = 0;
    return;
  }
  if (markerModel.GetNode() != nullptr && HasSecondSinger()) {
    stage::CModelObject::NodeRef clone;
    stage::CModelObject::CloneFrom(clone, &markerClone, &markerModel, -1);
  }
  mapPanel->SetPath(savedEye, savedTarget);
  mapPanel->SetSpeed(kPanelSpeed);
  CUiContext::FillRect(kValueLineRect, 0, 0, 0, 128, 0.0f, 171.0f, 320.0f, 20.0f, 5.0f);
  ShowMenuSprites(false);
  moveChanged[currentSinger] = 1;
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (edit->GetSinger(singer) == nullptr) continue;
    PlacementRecord& r = moveWorking[singer];
    if (edit->GetSingerMoveAtCursor(singer, &r.span, &r.start, &r.end, &r.startAngle, &r.endAngle, &r.target)) {
      moveEventPresent[singer] = 1;
      moveAtOpen[singer] = r;
    } else {
      // A new move starts where the singer stands after the previous one.
      edit->GetSingerMoveBeforeCursor(singer, &r.span, &r.start, &r.end, &r.startAngle, &r.endAngle, &r.target);
      r.span = 0;
      r.start = r.end;
      r.startAngle = r.endAngle;
      r.target = kNoMovePreset;
      moveEventPresent[singer] = 0;
    }
    moveMaxSpan[singer] = edit->SlotsToNextEvent(kItemKinds[singer][kItemMove]);
    if (r.span > moveMaxSpan[singer]) r.span = moveMaxSpan[singer];
    moveEntered[singer] = r;
  }
  EnableSinger(currentSinger, true);
  moveSubState = kMoveList;
}

void CEditCharaMenu::ReleaseMoveMarkers() {
  // Both are detached whenever the group shows its lists.
  markerClone.Release();
  markerModel.Release();
  markerClone.ResetLoadStep();
  markerModel.ResetLoadStep();
}

void CEditCharaMenu::CloseMoveGroup() {
  state = kStateTop;
  ResetMoveGroup();
  ReleaseMoveMarkers();
  if (mapPanel != nullptr) {
    CEditMovePanel::Destroy(mapPanel);
    mapPanel = nullptr;
  }
  CUiContext::RemoveRect(kValueLineRect);
}

void CEditCharaMenu::PlaceAtWorkingRecord() {
  // With a span the singer stands on its start, else on its end.
  PlacePointEditorSinger(moveWorking[currentSinger].span == 0, true);
  session->ApplySingerRoots(false, false);
}

// --- The move list -------------------------------------------------------------------------

void CEditCharaMenu::ShowMoveRowHelp(int32_t row) {
  session->ShowHelpPanel(Text(edit::kEditTextMoveRowHelp + (row >= 0 && row < kMoveRows ? row : 0)));
}

void CEditCharaMenu::WriteMoveEvent(int32_t singer, int32_t slot) {
  const PlacementRecord& r = moveWorking[singer];
  edit->PutSingerMove(singer, r.span, r.start, r.end, r.target, slot, r.startAngle, r.endAngle);
}

void CEditCharaMenu::ApplyMoveGroup() {
  edit->SetCursorMeasure(savedMeasure);
  edit->SetCursorSlot(savedSlot);
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (edit->GetSinger(singer) != nullptr && moveChanged[singer] != 0) WriteMoveEvent(singer, -1);
  }
}

void CEditCharaMenu::RestoreMoveGroup() {
  edit->SetCursorMeasure(savedMeasure);
  edit->SetCursorSlot(savedSlot);
  for (int32_t singer = 0; singer < 2; ++singer) {
    if (edit->GetSinger(singer) == nullptr) continue;
    if (moveEventPresent[singer] != 0) {
      const PlacementRecord& r = moveAtOpen[singer];
      edit->PutSingerMove(singer, r.span, r.start, r.end, r.target, -1, r.startAngle, r.endAngle);
    } else {
      edit->RemoveSingerMoveAtCursor(singer);
    }
  }
}

void CEditCharaMenu::LeaveMoveList() {
  column = savedSlot;
  moveSubState = kMoveClose;
  moveListPosition = 0;
  pageStep = 4;
}

void CEditCharaMenu::UpdateMoveList() {
  switch (pageStep) {
    case 0:
      SetGroupPath(kItemMove);
      ShowMoveRowHelp(moveListPosition);
      PlaceAtWorkingRecord();
      FrameSinger();
      topViewHeight = 31.0f;
      session->ShowNoticeBanner({51, 32, 2, 11, HasSecondSinger() ? 58 : -1});
      mapPanel->SetCurrentSinger(currentSinger);
      mapPanel->SetOpen(0);
      valueLineShown = 1;
      scrollList->Clear();
      scrollList->SetCount(kMoveRows);
      for (int32_t row = 0; row < kMoveRows; ++row) scrollList->SetItemText(row, Text(edit::kEditTextMoveRows + row));
      scrollList->SetWide(false);
      scrollList->SetEnabled(true);
      scrollList->ShowSprites(true);
      scrollList->SetSelection(moveListPosition);
      pageStep = 1;
      break;
    case 1:
      if (scrollList->IsReady() != 0) pageStep = 2;
      break;
    case 2:
      HandleMoveListInput();
      break;
    default:
      break;
  }
  if (pageStep == 4) pageStep = 0;
}

void CEditCharaMenu::HandleMoveListInput() {
  if (confirmRunning != 0) {
    if (RunConfirmDialog()) return;
    if (confirmAnswer != 0) {
      ApplyMoveGroup();
    } else {
      RestoreMoveGroup();
    }
    LeaveMoveList();
    return;
  }
  const CPadState* pad = GetPadState();
  const int32_t row = scrollList->GetSelection();
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    if (row == kMoveRowApply) {
      ApplyMoveGroup();
      LeaveMoveList();
      return;
    }
    if (row == kMoveRowTargets) targetSubState = -1;
    moveSubState = row;
    moveListPosition = row;
    pageStep = 4;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    valueLineShown = 0;
    StartConfirmDialog(0);
    scrollList->SetEnabled(false);
    CUiContext::SetDimmed(1);
  } else if (pad->IsPressed(kPadSquare)) {
    moveSubState = kMoveWalkPreview;
    moveListPosition = row;
    pageStep = 4;
  } else if (pad->IsPressed(kPadStart) && HasSecondSinger()) {
    // Inside the span of the other singer's earlier move, without a move
    // of its own here, the other singer cannot be taken up.
    if (IsInsideOtherSpan(*edit, 1 - currentSinger, kItemMove)) {
      PlaySound(5);
      return;
    }
    PlaySound(3);
    SwitchSinger();
    for (int32_t singer = 0; singer < 2; ++singer) {
      uint8_t on = 1;
      edit->GetSingerValueAtCursor(singer, &on);
      EnableSinger(singer, on != 0);
    }
    EnableSinger(currentSinger, true);
    FrameSinger();
    moveChanged[currentSinger] = 1;
    mapPanel->SetCurrentSinger(currentSinger);
  } else if (scrollList->HandleInput() != 0) {
    PlaySound(2);
    ShowMoveRowHelp(scrollList->GetSelection());
  }
}
