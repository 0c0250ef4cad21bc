// The layout change's dialogs: the layout windows (dialog 0) with their
// decisions and buttons, the questions and the notices, and what each does
// once it has closed.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/CatalogueItems.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/CKruVRLayoutChange.h"
#include "game/room/layout/RoomGridMoves.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomPlacement.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/RoomBanner.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kAnswerYes = ui::kWindowDecide;
constexpr int32_t kAnswerNo = ui::kWindowCancel;
constexpr int32_t kDecideSound = 3;
constexpr int32_t kPutDownSound = CKruVRLayoutChange::kSoundBank;
constexpr float kPutDownStepSeconds = 0.5f;
// Banner contexts: the room view, carrying, picking, a question, a notice.
constexpr int32_t kBannerRoom = 0;
constexpr int32_t kBannerCarry = 1;
constexpr int32_t kBannerPick = 2;
constexpr int32_t kBannerQuestion = 3;
constexpr int32_t kBannerNotice = 4;
// The catalogue's categories of themes (the singers' own, the shared ones)
// in the information panel.
constexpr int32_t kPanelOwnThemes = 4;
constexpr int32_t kPanelThemes = 5;
constexpr int32_t kFirstSharedTheme = 9;
constexpr int32_t kItemTotal = 9;

bool Pressed(int32_t bit) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(bit);
}

}  // namespace

void CKruVRLayoutChange::RunDialog() {
  if (dialog == kDialogWindows) {
    RunWindows();
    return;
  }
  CVRMessageWindow& window = dialog == kDialogPutDown ? message1 : message2;
  if (dialogClosing != 0) {
    if (window.IsAnimating()) return;
    window.Close();
    const int32_t closed = dialog;
    dialog = kDialogNone;
    dialogActive = 0;
    dialogClosing = 0;
    AfterDialogClosed(closed);
    return;
  }
  if (window.IsAnimating()) return;
  switch (dialog) {
    case kDialogPutDown:
    case kDialogPutOver:
    case kDialogRemove:
    case kDialogRemoveAll:
    case kDialogLeave:
      RunQuestion();
      return;
    default:
      RunNotice();
      return;
  }
}

void CKruVRLayoutChange::RunQuestion() {
  const bool putDown = dialog == kDialogPutDown || dialog == kDialogPutOver;
  if (putDown && answeredYes != 0) {
    // Half a second with the question gone, the item goes down, half a
    // second more, then the dialog ends.
    putDownTimer -= GetRoomFrameTime();
    if (putDownTimer > 0.0f) return;
    if (putDownStep == 0) {
      PutDownCarried();
      putDownStep = 1;
      putDownTimer = kPutDownStepSeconds;
      return;
    }
    CloseDialog();
    return;
  }
  CVRMessageWindow& window = dialog == kDialogPutDown ? message1 : message2;
  // A question whose window could not be made counts as answered no.
  const int32_t answer = window.GetWindowId() < 0 ? kAnswerNo : window.Poll();
  if (answer == kAnswerNo) {
    CloseDialog();
    return;
  }
  if (answer != kAnswerYes) return;
  answeredYes = 1;
  tagDerivedItemInfo* records = Records();
  switch (dialog) {
    case kDialogPutDown:
    case kDialogPutOver:
      window.Show(0);
      putDownTimer = kPutDownStepSeconds;
      putDownStep = 0;
      return;
    case kDialogRemove:
      if (edit.selected >= 0 && edit.selected < kPlacedItemSlots) ReleaseModel(records[edit.selected]);
      edit.RemoveSelected();
      break;
    case kDialogRemoveAll:
      for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
        if (!records[slot].IsEmpty()) ReleaseModel(records[slot]);
      }
      edit.RemoveAll();
      break;
    default:
      break;
  }
  CloseDialog();
}

void CKruVRLayoutChange::PutDownCarried() {
  tagDerivedItemInfo* records = Records();
  const int32_t slot = edit.selected;
  if (slot < 0 || slot >= kPlacedItemSlots) return;
  const uint32_t removed = edit.PutDown(dialog == kDialogPutOver);
  PlaceModel(records[slot], records[slot].placement, kHeightEditing);
  PlaceMarkers(records[slot], records[slot].placement, kHeightEditing, false);
  for (int32_t other = 0; other < kPlacedItemSlots; ++other) {
    if ((removed & (1u << other)) != 0) ReleaseModel(records[other]);
  }
  inputOn = 0;
  putDownDone = 1;
  GetSoundManager().PlaySe(kPutDownSound, 0);
}

void CKruVRLayoutChange::RunNotice() {
  if (!Pressed(kPadCircle)) return;
  GetSoundManager().PlaySe(kDecideSound, 0);
  CloseDialog();
}

void CKruVRLayoutChange::FinishEditing() {
  requestedDialog = kDialogWindows;
  ShowGrids(false);
  ApplyPreset(kOverviewPreset);
  SetHelp(kTextLayoutHelpDefault);
}

void CKruVRLayoutChange::AfterDialogClosed(int32_t closed) {
  switch (closed) {
    case kDialogPutDown:
    case kDialogPutOver:
      if (putDownDone != 0) {
        FinishEditing();
      } else {
        SetBannerContext(kBannerCarry, true);
      }
      return;
    case kDialogRemove:
      edit.selected = kSelectNone;
      FinishEditing();
      return;
    case kDialogLeave:
      if (answeredYes != 0) {
        RequestMenu(kMenuMain);
      } else {
        requestedDialog = kDialogWindows;
      }
      return;
    case kDialogUnreadable:
      rememberedWindow = kLayoutTypeWindow;
      SetBannerContext(kBannerRoom, false);
      [[fallthrough]];
    default:
      requestedDialog = kDialogWindows;
      SetHelp(kTextLayoutHelpDefault);
      return;
  }
}

void CKruVRLayoutChange::RunWindows() {
  if (dialogClosing != 0) {
    windows->Update();
    if (windows->GetCurrentWindow() != kLayoutNoWindow) return;
    dialog = kDialogNone;
    dialogActive = 0;
    dialogClosing = 0;
    if (requestedDialog == kDialogLeave) windows->Reset();
    return;
  }
  const int32_t result = windows->Update();
  const int32_t window = windows->GetCurrentWindow();
  if (window == kLayoutTypeWindow) {
    infoPanel.Show(0);
    if (result == kLayoutCancelled) {
      requestedDialog = kDialogLeave;
      rememberedWindow = kLayoutTypeWindow;
      CloseDialog();
      SetBannerContext(kBannerQuestion, true);
      return;
    }
  } else if (window == kLayoutThemeWindow || window == kLayoutItemWindow) {
    rememberedWindow = window;
    ShowInfo(window, windows->GetColumn(), windows->GetRow());
  } else {
    infoPanel.Show(0);
  }
  if (windows->GetNextWindow() == kLayoutTypeWindow) infoPanel.Show(0);
  if (result == kLayoutDecided) {
    DecideEntry(window, windows->GetColumn(), windows->GetRow());
  } else if (result == kLayoutNothing && window != kLayoutNoWindow) {
    RunWindowButtons();
  }
}

void CKruVRLayoutChange::ShowInfo(int32_t window, int32_t column, int32_t row) {
  CGameData& data = GetGameData();
  const int32_t category = window == kLayoutThemeWindow ? kChoiceTheme : column + kItemKindFirst;
  const int32_t count = GetLayoutEntryCount(data.GetSaveData(), category, row, data.GetRoomCharacter());
  infoPanel.Show(1);
  if (window == infoWindow && column == rememberedColumn && row == rememberedRow && count == rememberedCount) return;
  infoWindow = window;
  rememberedColumn = column;
  rememberedRow = row;
  rememberedCount = count;
  int32_t panelCategory = category - kItemKindFirst;
  int32_t item = row;
  bool obtained = false;
  if (category == kChoiceTheme) {
    item = GetThemeOfRow(row, data.GetRoomCharacter());
    panelCategory = item < kFirstSharedTheme ? kPanelOwnThemes : kPanelThemes;
    obtained = data.GetSaveData().TestUnlockA(UnlockKind::kLayoutCategories, item) != 0;
  } else {
    UnlockKind kind{};
    obtained = GetItemUnlockKind(category, kind) && data.GetSaveData().TestUnlockA(kind, row) != 0;
  }
  const app::CataloguePicture picture =
      app::GetCataloguePicture(category == kChoiceTheme ? kPanelThemes : panelCategory, item);
  infoPanel.SetPicture(std::min<int32_t>(picture.slot, CVRInfoPanel::kSetCount - 1), picture.frame);
  infoPanel.SetTexts(panelCategory, item, 0, obtained ? 1 : 0, count, category == kChoiceTheme ? 1 : kItemTotal);
}

void CKruVRLayoutChange::DecideEntry(int32_t window, int32_t column, int32_t row) {
  CGameData& data = GetGameData();
  const int32_t category = window == kLayoutThemeWindow ? kChoiceTheme : column + kItemKindFirst;
  if (GetLayoutEntryCount(data.GetSaveData(), category, row, data.GetRoomCharacter()) == 0) return;
  notice2Before = GetRoomNotice2() ? 1 : 0;
  if (category == kChoiceTheme) {
    pendingApply = kPendingTheme;
    edit.SetTheme(GetThemeOfRow(row, data.GetRoomCharacter()));
    StartFadeOut(-1, kPutDownStepSeconds);
    return;
  }
  infoPanel.Show(0);
  CloseDialog();
  if (edit.IsFull()) {
    requestedDialog = kDialogFull;
    return;
  }
  const int32_t slot = edit.StartNewItem(category, row, GetItemSizeKind(category, row));
  tagDerivedItemInfo* records = Records();
  if (slot < 0 || loader == nullptr || records == nullptr) {
    edit.CancelCarry();
    return;
  }
  tagDerivedItemInfo& record = records[slot];
  loader->SetItemJob(GetItemModelFile(category, row), &record.model, stage::kPlayLoop, 0, 0, 0);
  loader->extraFlag = 0;
  loader->extraList = nullptr;
  loader->extraCategory = 0;
  const ItemSubModelSet& set = GetItemSubModelSet(record.fireVariant);
  loader->subModels = record.fires;
  loader->subModelCount = set.count;
  loader->subModelNames[0] = set.names[0];
  loader->subModelNames[1] = set.names[1];
  // The fires clone a fire model the room does not load yet.
  loader->masterSubModel = nullptr;
  pendingApply = kPendingItem;
  SetBannerContext(kBannerCarry, true);
}

void CKruVRLayoutChange::RunWindowButtons() {
  if (Pressed(kPadSquare)) {
    StartPick(kEditPickMove);
  } else if (Pressed(kPadTriangle)) {
    StartPick(kEditPickRemove);
  } else if (Pressed(kPadSelect)) {
    CloseDialog();
    requestedDialog = kDialogRemoveAll;
    SetBannerContext(kBannerQuestion, true);
  }
}

void CKruVRLayoutChange::StartPick(int32_t mode) {
  CloseDialog();
  infoPanel.Show(0);
  if (!edit.StartPick(mode)) {
    requestedDialog = kDialogNothingPlaced;
    SetBannerContext(kBannerNotice, true);
    return;
  }
  ApplyPreset(edit.currentSurface);
  ShowGrids(true);
  ShowCursor(true);
  const int32_t group = GetSurfaceGroup(edit.cursor.kindWord);
  SetHelp((mode == kEditPickMove ? kTextLayoutHelpMove0 : kTextLayoutHelpRemove0) + group);
  SetBannerContext(kBannerPick, true);
}

}  // namespace LumisongRoom
