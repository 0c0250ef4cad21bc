// The event deletion page of the tool menu: a side list of what to delete
// (everything, notes, singer events, stage events, colour marks), for
// singer and stage events a second list of kinds, a confirmation, then the
// deletion in one frame under a working message and a completion message.
// Deleted kinds that start at slot 0 get their default back there.
#include "game/edit/screens/EditDeletePage.h"

#include <cstring>
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using namespace edit;

// Every list, confirmation and message of the page reuses this one window, so a step has to wait
// until the window is still and delete it before it opens the next.
constexpr int32_t kWindow = 0;
constexpr int32_t kSingerChoices = 3;  // both, first, second

// Indexed by DeleteChoice, like kFirstHelp below; the three have to keep the same order.
constexpr int32_t kFirstItems[kDeleteChoices] = {kEditTextDeleteEverything, kEditTextDeleteNotes,
                                                 kEditTextDeleteSingerEvents, kEditTextDeleteStageEvents,
                                                 kEditTextDeleteColourMarks};
constexpr int32_t kFirstHelp[kDeleteChoices] = {kEditTextHelpDeleteEverything, kEditTextHelpDeleteNotes,
                                                kEditTextHelpDeleteSingerEvents, kEditTextHelpDeleteStageEvents,
                                                kEditTextHelpDeleteColourMarks};
// The order matters: the row minus one becomes deleteSinger, so -1 is both, 0 the first and 1 the
// second.
constexpr int32_t kSingerItems[kSingerChoices] = {kEditTextDeleteBothSingers, kEditTextDeleteFirstSinger,
                                                  kEditTextDeleteSecondSinger};

// The singer-kind list: each item's kinds for singer 0 (the second
// singer's are their pair kinds), -1 ending a shorter row.
struct KindItem {
  int32_t text;
  // A row with fewer than ten kinds needs its -1, because the unused places are filled with 0 and
  // would be read as kind 0. The first singer row uses all ten places and is ended by the array's
  // length instead.
  int32_t kinds[10];
};
constexpr KindItem kSingerKinds[kDeleteSingerKindItems] = {
    {kEditTextDeleteAllSinger, {1, 2, 20, 4, 7, 18, 16, 12, 14, 24}},
    {kEditTextDeleteMove, {12, -1}},
    {kEditTextDeleteMotion, {2, -1}},
    {kEditTextDeleteHandItems, {20, -1}},
    {kEditTextDeleteExpression, {4, -1}},
    {kEditTextDeleteExtraModel, {24, -1}},
    {kEditTextDeleteMouth, {7, -1}},
    {kEditTextDeleteEyes, {18, -1}},
    {kEditTextDeleteAutoFace, {16, -1}},
    {kEditTextDeleteOnOff, {1, -1}},
    {kEditTextDeleteShown, {14, -1}},
};
constexpr KindItem kStageKinds[kDeleteStageItems] = {
    {kEditTextDeleteAllStage, {kEventCamera, kEventStageSet, kEventStageEffect, kEventText, -1}},
    {kEditTextDeleteCamera, {kEventCamera, -1}},
    {kEditTextDeleteStageSet, {kEventStageSet, -1}},
    {kEditTextDeleteStageEffect, {kEventStageEffect, -1}},
    {kEditTextDeleteTextLines, {kEventText, -1}},
};

const char* Text(int32_t id) { return GetEditText(id); }
// The steps that follow a window's opening or hiding wait on this before they read its result or
// delete it.
bool Still() { return !ui::CUiContext::IsWindowAnimating(kWindow); }
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(kWindow, 0); }
// The highlighted item of the list, kept within its `count` items.
int32_t Highlighted(int32_t count) {
  // With no list, or a selection out of range, this gives 0, so callers can index their tables
  // with the result directly.
  const ui::CUiListMenu* list = List();
  const int32_t item = list != nullptr ? list->GetSelected() : 0;
  return item >= 0 && item < count ? item : 0;
}
int32_t CursorRow() {
  const ui::CUiListMenu* list = List();
  return list != nullptr ? list->GetCursorRow() : 0;
}
// An item out of range becomes 0 rather than the nearest end: with 5 choices, 7 gives 0 and not 4.
int32_t Clamp(int32_t item, int32_t count) { return item >= 0 && item < count ? item : 0; }

// A side list of the texts at `item`, cursor row `row`; SQUARE does
// nothing in it.
template <size_t N>
void OpenList(CKruEditSession& session, const int32_t (&texts)[N], int32_t item, int32_t row) {
  session.OpenSideList(kWindow, nullptr);
  if (ui::CUiListMenu* list = List()) {
    for (size_t i = 0; i < N; ++i) {
      list->AddItem(Text(texts[i]), static_cast<int32_t>(i));
      if (ui::UiListItem* entry = list->GetItem(static_cast<int32_t>(i))) entry->b5Reacts = 0;
    }
    list->Select(Clamp(item, static_cast<int32_t>(N)));
    list->SetCursorRow(row);
  }
  ui::CUiContext::ShowWindow(kWindow);
}

// Takes the texts out of the table in row order, so the item selected later is also the index of
// the KindItem whose kinds are to be flagged.
template <size_t N>
void OpenKindList(CKruEditSession& session, const KindItem (&items)[N], int32_t item, int32_t row) {
  int32_t texts[N];
  for (size_t i = 0; i < N; ++i) texts[i] = items[i].text;
  OpenList(session, texts, item, row);
}

// The centred confirmation over the dimmed screen: its first line, and the
// line that says it cannot be undone.
void OpenConfirmation(bool notes) {
  // Both lines are plain text with the value 0; the answer is read from the window's result, not
  // from the selected line.
  ui::CUiContext::CreateWindow(kWindow, 300, 150, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
  if (ui::CUiListMenu* list = List()) {
    list->SetStyleFlag(1);
    list->AddItem(Text(notes ? kEditTextDeleteConfirmNotes : kEditTextDeleteConfirm), 0);
    list->AddItem(Text(kEditTextDeleteConfirmLine), 0);
  }
  ui::CUiContext::SetWindowButtonHints(kWindow, 1);
  ui::CUiContext::SetDimmed(1);
  ui::CUiContext::ShowWindow(kWindow);
}

// A one-line message in the middle of the screen.
void OpenMessage(int32_t text) {
  ui::CUiContext::CreateWindow(kWindow, 300, 86, 1, ui::kWindowPanel, 0, -1.0f, -1.0f);
  if (ui::CUiListMenu* list = List()) {
    list->SetStyleFlag(1);
    list->AddItem(Text(text), 0);
  }
  ui::CUiContext::ShowWindow(kWindow);
}

// Sets flags and never clears them, so the caller has to zero the array first. A singer of -1
// flags a kind and its pair, 0 the kind alone, 1 the pair alone: the Motion row {2} with singer 1
// flags only the pair of kind 2. A kind without a pair is flagged whatever the singer.
void FlagKinds(uint8_t (&flags)[kEditEventKinds], const KindItem& item, int32_t singer) {
  for (const int32_t kind : item.kinds) {
    if (kind < 0) break;
    const int32_t pair = CKruEditEventList::SingerPairKind(kind, 1);
    if (pair < 0) {
      flags[kind] = 1;  // a stage kind
      continue;
    }
    if (singer != 1) flags[kind] = 1;
    if (singer != 0) flags[pair] = 1;
  }
}

}  // namespace

// Each call runs the one step named by screenTarget and returns 0, except that kDeleteClosing
// returns 1 once the first list is gone. A step that hides a window leaves its deletion to the
// next step, which waits for the animation to end.
int32_t CKruEditSession::RunEventDeletionPage() {
  switch (screenTarget) {
    case kDeleteOpen:
      helpCounterMode = kCounterNone;
      SetHelpText(Text(kEditTextToolLabel), Text(kEditTextDeleteLabel), nullptr);
      // The remembered item is brought into range before it is used as an index into kFirstHelp.
      pageMemory = Clamp(pageMemory, kDeleteChoices);
      OpenList(*this, kFirstItems, pageMemory, pageMemoryRow);
      // Going through the first list forgets the places in the later lists. subMemory serves both
      // the singer choice and the stage list, so a place kept from one would otherwise turn up in
      // the other.
      subMemory = subMemoryRow = singerKindMemory = singerKindMemoryRow = 0;
      ShowHelpPanel(Text(kFirstHelp[pageMemory]));
      screenTarget = kDeleteOpening;
      return 0;
    case kDeleteOpening:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 2, 11});
      screenTarget = kDeleteFirstList;
      return 0;
    case kDeleteFirstList: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      const int32_t item = Highlighted(kDeleteChoices);
      if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kDeleteClosing;
      } else if (result == ui::kWindowDecide) {
        deleteChoice = pageMemory = item;
        // The cursor row is saved along with the item, so that the reopened list gets both back.
        pageMemoryRow = CursorRow();
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kDeleteChosen;
      } else {
        ShowHelpPanel(Text(kFirstHelp[item]));
      }
      return 0;
    }
    case kDeleteClosing:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      // 0 is also kDeleteFirstList, so the page has to be started again at kDeleteOpen; called as
      // it stands, it would ask for the result of a window that is deleted.
      screenTarget = 0;
      return 1;
    case kDeleteChosen:
      if (!Still()) return 0;
      // This step is also the way back from the final confirmation of the stage branch, which
      // dimmed the screen.
      ui::CUiContext::SetDimmed(0);
      ui::CUiContext::DeleteWindow(kWindow);
      if (deleteChoice == kDeleteSingerEvents) {
        OpenList(*this, kSingerItems, subMemory, subMemoryRow);
        ShowHelpPanel(Text(kEditTextHelpDeleteSingerChoice));
      } else if (deleteChoice == kDeleteStageEvents) {
        OpenKindList(*this, kStageKinds, subMemory, subMemoryRow);
        ShowHelpPanel(Text(kEditTextHelpDeleteStageKind));
      } else {
        // Everything, notes and colour marks have no second list and are confirmed at once.
        OpenConfirmation(deleteChoice == kDeleteNotes);
      }
      screenTarget = kDeleteSecondOpening;
      return 0;
    case kDeleteSecondOpening:
      if (!Still()) return 0;
      // The flags start empty for each choice. For colour marks they stay empty, as those are
      // passed on separately in DeleteChosenEvents.
      std::memset(deleteKinds, 0, sizeof deleteKinds);
      deleteBackStep = kDeleteOpen;
      if (deleteChoice == kDeleteSingerEvents) {
        screenTarget = kDeleteSingerChoice;
      } else if (deleteChoice == kDeleteStageEvents) {
        screenTarget = kDeleteStageList;
      } else {
        // The flags are single bytes, so filling the array with 1 sets each of them to exactly 1.
        if (deleteChoice == kDeleteEverything) std::memset(deleteKinds, 1, sizeof deleteKinds);
        if (deleteChoice == kDeleteNotes) deleteKinds[kEventNote] = 1;
        screenTarget = kDeleteConfirm;
      }
      return 0;
    // Both confirmations share this code and differ only on cancel: the first goes back to the
    // first list, the final one to the step that deleteBackStep names.
    case kDeleteConfirm:
    case kDeleteFinal: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result != ui::kWindowDecide && result != ui::kWindowCancel) return 0;
      ui::CUiContext::HideWindow(kWindow);
      if (result == ui::kWindowDecide)
        screenTarget = kDeleteAccepted;
      else
        screenTarget = screenTarget == kDeleteConfirm ? kDeleteBackToFirst : deleteBackStep;
      return 0;
    }
    case kDeleteAccepted:
      if (!Still()) return 0;
      ui::CUiContext::SetDimmed(0);
      // The help goes back to that of the first list's choice, since the singer and stage branches
      // arrive here with their own kind help showing.
      ShowHelpPanel(Text(kFirstHelp[Clamp(deleteChoice, kDeleteChoices)]));
      ui::CUiContext::DeleteWindow(kWindow);
      OpenMessage(kEditTextDeleteWorking);
      screenTarget = kDeleteWorkOpening;
      return 0;
    case kDeleteBackToFirst:
      if (!Still()) return 0;
      ui::CUiContext::SetDimmed(0);
      ui::CUiContext::DeleteWindow(kWindow);
      screenTarget = kDeleteOpen;
      return 0;
    case kDeleteWorkOpening:
      // No list input while the page works or waits.
      inputArmed = 0;
      // The deletion waits until the working message has finished opening, so the message is
      // already up while it runs.
      if (Still()) screenTarget = kDeleteWork;
      return 0;
    case kDeleteWork:
      inputArmed = 0;
      // Runs once only, because screenTarget moves on in the same call.
      DeleteChosenEvents();
      ui::CUiContext::HideWindow(kWindow);
      screenTarget = kDeleteWorkDone;
      return 0;
    case kDeleteWorkDone:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      OpenMessage(kEditTextDeleteDone);
      if (ui::CUiListMenu* list = List()) {
        // Cancel gets no reaction on this message; kDeleteDone closes it on Circle.
        if (ui::UiListItem* entry = list->GetItem(0)) entry->cancelReacts = 0;
      }
      screenTarget = kDeleteDoneOpening;
      return 0;
    case kDeleteDoneOpening:
      inputArmed = 0;
      if (!Still()) return 0;
      ShowNoticeBanner({3});
      screenTarget = kDeleteDone;
      return 0;
    case kDeleteDone: {
      inputArmed = 0;
      const CPadState* pad = GetPadState();
      // The button is read from the pad itself, as the list's input is held off by inputArmed, and
      // the sound is played here for the same reason.
      if (pad == nullptr || !pad->IsPressed(kPadCircle)) return 0;
      GetSoundManager().PlaySe(3, 0);
      ui::CUiContext::HideWindow(kWindow);
      // The page does not end after a deletion: it returns to the first list, with pageMemory
      // still on the choice just carried out.
      screenTarget = kDeleteBackToFirst;
      return 0;
    }
    case kDeleteSingerChoice: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      const int32_t item = Highlighted(kSingerChoices);
      if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kDeleteBackToFirst;
      } else if (result == ui::kWindowDecide) {
        // Row 0 (both) gives -1, row 1 gives 0 and row 2 gives 1, the values FlagKinds expects.
        deleteSinger = item - 1;
        subMemory = item;
        subMemoryRow = CursorRow();
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kDeleteKindListOpen;
      } else {
        ShowHelpPanel(Text(kEditTextHelpDeleteSingerChoice));
      }
      return 0;
    }
    case kDeleteKindListOpen:
      if (!Still()) return 0;
      // Reached from the singer choice and also from a cancelled final confirmation, which left
      // the screen dimmed.
      ui::CUiContext::SetDimmed(0);
      SetHelpText(Text(kEditTextDeleteLabel), Text(kSingerItems[Clamp(deleteSinger + 1, kSingerChoices)]),
                  Text(kEditTextDeleteSingerEvents));
      ui::CUiContext::DeleteWindow(kWindow);
      // singerKindMemory is reset only in kDeleteOpen, so a kind picked for one singer is still
      // selected after going back and choosing the other.
      OpenKindList(*this, kSingerKinds, singerKindMemory, singerKindMemoryRow);
      ShowHelpPanel(Text(kEditTextHelpDeleteSingerKind));
      screenTarget = kDeleteKindListOpening;
      return 0;
    case kDeleteKindListOpening:
      if (Still()) screenTarget = kDeleteKindList;
      return 0;
    case kDeleteKindList:
    case kDeleteStageList: {
      // Tells the two lists apart for the rest of the step: which table, which memory pair and
      // which way back apply.
      const bool singer = screenTarget == kDeleteKindList;
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      const int32_t item = Highlighted(singer ? kDeleteSingerKindItems : kDeleteStageItems);
      if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        // The kind list goes back to the singer choice, the stage list to
        // the first list.
        screenTarget = singer ? kDeleteChosen : kDeleteBackToFirst;
      } else if (result == ui::kWindowDecide) {
        (singer ? singerKindMemory : subMemory) = item;
        (singer ? singerKindMemoryRow : subMemoryRow) = CursorRow();
        // Cleared on each decision, because a cancelled confirmation leads back here and the row
        // chosen before would stay flagged next to the new one.
        std::memset(deleteKinds, 0, sizeof deleteKinds);
        FlagKinds(deleteKinds, singer ? kSingerKinds[item] : kStageKinds[item], singer ? deleteSinger : -1);
        // Where a cancelled final confirmation goes: each of these steps deletes the confirmation
        // and reopens the list that was just left, at the item saved above.
        deleteBackStep = singer ? kDeleteKindListOpen : kDeleteChosen;
        ui::CUiContext::HideWindow(kWindow);
        screenTarget = kDeleteFinalOpen;
      } else {
        ShowHelpPanel(Text(singer ? kEditTextHelpDeleteSingerKind : kEditTextHelpDeleteStageKind));
      }
      return 0;
    }
    case kDeleteFinalOpen: {
      if (!Still()) return 0;
      const bool singer = deleteChoice == kDeleteSingerEvents;
      // The item is the one kDeleteKindList or kDeleteStageList has just saved; it is read from
      // there because the list is about to be deleted.
      const int32_t item = singer ? singerKindMemory : subMemory;
      ShowHelpPanel(Text(singer ? kEditTextHelpDeleteSingerKind : kEditTextHelpDeleteStageKind));
      SetHelpText(Text(kEditTextDeleteLabel),
                  Text(singer ? kSingerItems[Clamp(deleteSinger + 1, kSingerChoices)] : kEditTextDeleteStageEvents),
                  Text(singer ? kSingerKinds[Clamp(item, kDeleteSingerKindItems)].text
                              : kStageKinds[Clamp(item, kDeleteStageItems)].text));
      ui::CUiContext::DeleteWindow(kWindow);
      OpenConfirmation(false);
      screenTarget = kDeleteFinalOpening;
      return 0;
    }
    case kDeleteFinalOpening:
      if (Still()) screenTarget = kDeleteFinal;
      return 0;
    default:
      // A value that is no step, such as the gap at 9, starts the page over.
      screenTarget = kDeleteOpen;
      return 0;
  }
}

void CKruEditSession::DeleteChosenEvents() {
  if (edit == nullptr) return;
  // Colour marks have no flag in deleteKinds, so the second argument asks for them; it is set for
  // the two choices that include them. For singer events, stage events and notes it is false and
  // the flags alone decide.
  edit->DeleteEventKinds(deleteKinds, deleteChoice == kDeleteEverything || deleteChoice == kDeleteColourMarks);
}
