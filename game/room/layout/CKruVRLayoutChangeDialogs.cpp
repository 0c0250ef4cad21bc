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
#include "game/ui/CDlcList.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

// Runs the open dialog one frame at a time and starts what the player decided. RunDialog sends
// dialog 0 to RunWindows and the others to RunQuestion or RunNotice; closing takes several frames,
// and a message dialog's follow-up in AfterDialogClosed waits for its window to finish animating.
// Follow-ups travel through requestedDialog, pendingApply, answeredYes and putDownDone, so a
// handler can return while an animation or a load is still running. A decided list entry goes from
// GetWindowEntry to DecideEntry, which starts a fade for a theme or sets a loader job for an item.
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
// The catalogue pictures of extra content: themes, item kinds 1 to 3.
constexpr int32_t kPictureExtraTheme = 18;
// Item kind k takes category 15 + k - 1, so kinds 1 to 3 give 15, 16 and 17.
constexpr int32_t kPictureExtraItem0 = 15;
// Extra-content themes are 16 + their entry's number.
constexpr int32_t kFirstExtraThemeId = 16;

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
  // Dialog 1 alone uses message1, the other questions and the notices share message2. RunQuestion
  // makes the same choice and has to stay in step with this one.
  CVRMessageWindow& window = dialog == kDialogPutDown ? message1 : message2;
  if (dialogClosing != 0) {
    if (window.IsAnimating()) return;
    window.Close();
    // The number is kept and the dialog state cleared first, so the follow-up already finds no
    // dialog open.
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

// Polls the window until it is answered. A no closes the dialog; a yes carries out a removal at
// once, leaves the way out to AfterDialogClosed, and keeps a put-down active through two timed
// steps.
void CKruVRLayoutChange::RunQuestion() {
  const bool putDown = dialog == kDialogPutDown || dialog == kDialogPutOver;
  if (putDown && answeredYes != 0) {
    // Half a second with the question gone, the item goes down, half a
    // second more, then the dialog ends.
    putDownTimer -= GetRoomFrameTime();
    // At 0.02 seconds a frame, 0.5 runs out after about 25 frames. Step 0 then puts the item down
    // and refills the timer; step 1 closes the dialog.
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
      // Hides the window but keeps the dialog current, so from the next frame the timed branch
      // above runs instead of the poll.
      window.Show(0);
      putDownTimer = kPutDownStepSeconds;
      putDownStep = 0;
      return;
    case kDialogRemove:
      // Released before RemoveSelected, while the selection still leads to the record and its
      // model.
      if (edit.selected >= 0 && edit.selected < kPlacedItemSlots) ReleaseModel(records[edit.selected]);
      edit.RemoveSelected();
      break;
    case kDialogRemoveAll:
      for (int32_t slot = 0; slot < kPlacedItemSlots; ++slot) {
        // IsEmpty tells which slots hold an item, so this loop has to run before RemoveAll.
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
  // The dialog number must still be 6 here for a put-down over other items. Bit n of the result
  // stands for slot n: a value of 5 means the items in slots 0 and 2 made way, and the loop below
  // releases their models.
  const uint32_t removed = edit.PutDown(dialog == kDialogPutOver);
  PlaceModel(records[slot], records[slot].placement, kHeightEditing);
  PlaceMarkers(records[slot], records[slot].placement, kHeightEditing, false);
  for (int32_t other = 0; other < kPlacedItemSlots; ++other) {
    if ((removed & (1u << other)) != 0) ReleaseModel(records[other]);
  }
  inputOn = 0;
  // Tells AfterDialogClosed that the item is down; without it the closed question would count as a
  // no and the carrying would go on.
  putDownDone = 1;
  GetSoundManager().PlaySe(kPutDownSound, 0);
}

void CKruVRLayoutChange::RunNotice() {
  if (!Pressed(kPadCircle)) return;
  GetSoundManager().PlaySe(kDecideSound, 0);
  CloseDialog();
}

// Shared end of a finished put-down and of the removal question, whichever way the latter was
// answered.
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
      // After a no, no dialog is requested, so the player goes on carrying the item.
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
      // The windows reopen on the type choice and not on the list that could not be read.
      rememberedWindow = kLayoutTypeSelect;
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
    windows.Update();
    // The set counts as closed once it reports no current window; until then it is updated each
    // frame while dialog 0 stays active.
    if (windows.GetCurrentWindow() != kLayoutNoWindow) return;
    dialog = kDialogNone;
    dialogActive = 0;
    dialogClosing = 0;
    // Only the way to the leave question resets the windows; before a pick or a notice they keep
    // their state.
    if (requestedDialog == kDialogLeave) windows.Reset();
    return;
  }
  const int32_t result = windows.Update();
  const int32_t window = windows.GetCurrentWindow();
  // A cancelled type window has closed already.
  if (result == kLayoutResultTypeCancelled) {
    infoPanel.Show(0);
    requestedDialog = kDialogLeave;
    rememberedWindow = kLayoutTypeSelect;
    CloseDialog();
    SetBannerContext(kBannerQuestion, true);
    return;
  }
  if (window == kLayoutWaitWindow || window == kLayoutNoContentWindow) return;
  LayoutEntry entry{};
  // The range test comes first, so GetWindowEntry sees list windows only; it may still refuse a
  // row.
  const bool listed = window >= kLayoutThemeWindow && window <= kLayoutExItemWindow &&
                      GetWindowEntry(window, windows.GetColumn(), windows.GetRow(), entry);
  if (listed) {
    rememberedWindow = window;
    ShowInfo(window, windows.GetColumn(), windows.GetRow(), entry);
  } else {
    infoPanel.Show(0);
  }
  // A list about to give way to the type or wait window hides the panel again, although ShowInfo
  // may just have shown it.
  if (windows.GetNextWindow() == kLayoutTypeSelect || windows.GetNextWindow() == kLayoutWaitWindow) infoPanel.Show(0);
  if (result == kLayoutResultDecided) {
    // A count of 0 means that none may be placed, so the decision is ignored.
    if (listed && entry.count != 0) DecideEntry(entry);
  } else if (result == kLayoutResultNone && window != kLayoutNoWindow) {
    RunWindowButtons();
  }
}

// Built-in lists are filled from the save data, extra ones from the loaded content list. On false
// some fields may already be written, so the entry counts only on true.
bool CKruVRLayoutChange::GetWindowEntry(int32_t window, int32_t column, int32_t row, LayoutEntry& entry) const {
  CGameData& data = GetGameData();
  const int32_t singer = data.GetRoomCharacter();
  if (window == kLayoutThemeWindow || window == kLayoutItemWindow) {
    entry.category = window == kLayoutThemeWindow ? kChoiceTheme : column + kItemKindFirst;
    entry.extra = false;
    // Theme rows are translated into theme ids for the current singer; an item's row is its id.
    entry.id = entry.category == kChoiceTheme ? GetThemeOfRow(row, singer) : row;
    entry.count = GetLayoutEntryCount(data.GetSaveData(), entry.category, row, singer);
    UnlockKind kind{};
    entry.obtained = entry.category == kChoiceTheme
                         ? data.GetSaveData().TestUnlockA(UnlockKind::kLayoutCategories, entry.id) != 0
                         : GetItemUnlockKind(entry.category, kind) && data.GetSaveData().TestUnlockA(kind, row) != 0;
    entry.sizeKind = entry.category == kChoiceTheme ? 0 : GetItemSizeKind(entry.category, row);
    entry.row = row;
    return true;
  }
  // Extra content: the loaded list's entry, placed without an owned count.
  const CDlcList* list = GetRoomDlcList();
  if (list == nullptr) return false;
  entry.extra = true;
  entry.obtained = true;
  entry.count = 1;
  entry.row = row;
  if (window == kLayoutExThemeWindow) {
    const DlcEntry4* theme = list->GetEntry4(row);
    if (theme == nullptr) return false;
    entry.category = kChoiceTheme;
    entry.id = kFirstExtraThemeId + theme->number;
    entry.sizeKind = 0;
    return true;
  }
  const int32_t kind = column + kItemKindFirst;
  const DlcEntry5* item = kind == 1 ? list->GetEntry5(row) : kind == 2 ? list->GetEntry6(row) : list->GetEntry7(row);
  // Only numbers from 0 to kExtraItemNumbers - 1 pass, which bounds the ids built below.
  if (item == nullptr || item->number < 0 || item->number >= kExtraItemNumbers) return false;
  entry.category = kind;
  // Extra items are numbered after the built-in ones of their kind: with 40 built in, number 3
  // would become id 43.
  entry.id = GetBuiltInItemCount(kind) + item->number;
  entry.sizeKind = item->value2 >= 0 && item->value2 < kSizeKindCount ? item->value2 : 0;
  return true;
}

// Picture and texts are set again only when window, column, row or count differs from the last
// call. The count is part of the test so that a changed number appears even if the cursor has not
// moved.
void CKruVRLayoutChange::ShowInfo(int32_t window, int32_t column, int32_t row, const LayoutEntry& entry) {
  infoPanel.Show(1);
  if (window == infoWindow && column == rememberedColumn && row == rememberedRow && entry.count == rememberedCount) {
    return;
  }
  infoWindow = window;
  rememberedColumn = column;
  rememberedRow = row;
  rememberedCount = entry.count;
  const bool theme = entry.category == kChoiceTheme;
  // The catalogue's categories: items 0 to 2, themes 5 (4 for a singer's
  // own); extra content has pictures of its own.
  const int32_t pictureCategory =
      entry.extra ? (theme ? kPictureExtraTheme : kPictureExtraItem0 + entry.category - kItemKindFirst)
                  : (theme ? kPanelThemes : entry.category - kItemKindFirst);
  // Built-in themes are looked up by theme id, everything else by list row.
  const int32_t item = theme && !entry.extra ? entry.id : row;
  const app::CataloguePicture picture = app::GetCataloguePicture(pictureCategory, item);
  infoPanel.SetPicture(picture);
  // For built-in themes only the texts tell the two groups apart: id 8 gives category 4 and id 9
  // gives 5, while the picture category is 5 for both.
  const int32_t textCategory =
      theme ? (entry.id < kFirstSharedTheme ? kPanelOwnThemes : kPanelThemes) : entry.category - kItemKindFirst;
  infoPanel.SetTexts(textCategory, item, entry.extra ? 1 : 0, entry.obtained ? 1 : 0, entry.count,
                     theme ? 1 : kItemTotal);
}

void CKruVRLayoutChange::DecideEntry(const LayoutEntry& entry) {
  // Read before the fade or the loader job starts, while it still holds the earlier state.
  notice2Before = GetRoomNotice2() ? 1 : 0;
  if (entry.category == kChoiceTheme) {
    // The windows stay open over the fade.
    pendingApply = kPendingTheme;
    edit.SetTheme(entry.id);
    StartFadeOut(-1, kPutDownStepSeconds);
    return;
  }
  infoPanel.Show(0);
  CloseDialog();
  // The windows are closing by now in either case; with all places used, the notice follows them.
  if (edit.IsFull()) {
    requestedDialog = kDialogFull;
    return;
  }
  const int32_t slot = edit.StartNewItem(entry.category, entry.id, entry.sizeKind);
  tagDerivedItemInfo* records = Records();
  if (slot < 0 || loader == nullptr || records == nullptr) {
    // StartNewItem may already have taken a slot when the loader turns out to be absent, so the
    // carry is undone.
    edit.CancelCarry();
    return;
  }
  tagDerivedItemInfo& record = records[slot];
  if (entry.extra) {
    // The model comes from the extra content, without fires.
    record.fireVariant = 0;
    loader->SetItemJob(GetExtraItemIndex(entry.category, entry.id), &record.model, stage::kPlayLoop, 0, 0, 0);
    loader->extraFlag = 1;
    loader->extraList = GetRoomDlcList();
    loader->extraCategory = GetExtraItemCategory(entry.category);
  } else {
    loader->SetItemJob(GetItemModelFile(entry.category, entry.id), &record.model, stage::kPlayLoop, 0, 0, 0);
    // Both branches write all three extra fields, so none keeps a value from an earlier job.
    loader->extraFlag = 0;
    loader->extraList = nullptr;
    loader->extraCategory = 0;
  }
  // Read only now, because the extra-content branch has just set fireVariant to 0.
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

// Pressed together, square wins over triangle and triangle over select. Removing all needs no
// cursor, so it goes straight to its question.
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
  // The cursor's surface and group are used only after edit.StartPick has succeeded, so view, grid
  // and help come after it.
  ApplyPreset(edit.currentSurface);
  ShowGrids(true);
  ShowCursor(true);
  const int32_t group = GetSurfaceGroup(edit.cursor.kindWord);
  SetHelp((mode == kEditPickMove ? kTextLayoutHelpMove0 : kTextLayoutHelpRemove0) + group);
  SetBannerContext(kBannerPick, true);
}

}  // namespace LumisongRoom
