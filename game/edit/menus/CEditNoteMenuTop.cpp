// The note menu's top page: five items (entry, positions, recording,
// presets, bonus section), the slot and measure cursors on the bar, the
// music toggle, the play menu and the way into copy/paste mode.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kItems = 5;
constexpr int32_t kBonusItem = 4;
constexpr int32_t kNotesLabel = 8;
constexpr int32_t kBonusLabel = 9;

constexpr int32_t kItemTexts[kItems] = {edit::kEditTextNoteItemEntry, edit::kEditTextNoteItemPosition,
                                        edit::kEditTextNoteItemRecording, edit::kEditTextNoteItemPresets,
                                        edit::kEditTextNoteItemBonus};
constexpr int32_t kItemHelp[kItems] = {edit::kEditTextNoteHelpEntry, edit::kEditTextNoteHelpPosition,
                                       edit::kEditTextNoteHelpRecording, edit::kEditTextNoteHelpPresets,
                                       edit::kEditTextNoteHelpBonus};

// What CIRCLE on an item opens: the top choice it sets and the state.
struct TopItem {
  int32_t choice;
  int32_t state;
};
constexpr TopItem kTopItems[kItems] = {{0, kNoteMenuEntryOpen},
                                       {0, kNoteMenuPositionOpen},
                                       {2, kNoteMenuRecordOpen},
                                       {3, kNoteMenuPresetOpen},
                                       {4, kNoteMenuBonusOpen}};

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// An index outside the five items falls back to the first item's help.
const char* ItemHelp(int32_t item) { return edit::GetEditText(kItemHelp[item >= 0 && item < kItems ? item : 0]); }

}  // namespace

void CEditNoteMenu::ShowTopHelp() {
  session->SetHelpText(edit::GetEditText(edit::kEditTextNoteLabel), edit::GetEditText(edit::kEditTextNoteTopLine),
                       nullptr);
  session->ShowNoticeBanner({51, 46, 89, 33, 23, 2, 11, 62});
}

void CEditNoteMenu::ShowPagePath(int32_t pageName) {
  session->SetHelpText(edit::GetEditText(edit::kEditTextNoteLabel), edit::GetEditText(edit::kEditTextNoteTopLine),
                       edit::GetEditText(pageName));
}

// Rebuilds the page from topChoice, which must hold the item to select beforehand. The bar is
// drawn for notes first; ApplyTopSelection then switches it over if the bonus item is selected.
void CEditNoteMenu::OpenTopPage() {
  ShowTopHelp();
  // Clear leaves the list disabled with a count of 1, so enabling and SetCount must follow.
  // SetCount has to come before SetSelection, which turns an index at or past the count into 0:
  // with the count still 1, topChoice 4 would select the first item.
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kItems);
  for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, edit::GetEditText(kItemTexts[i]));
  scrollList->SetSelection(topChoice);
  session->ShowHelpPanel(ItemHelp(scrollList->GetSelection()));
  ShowLockedSlots();
  Sprites().SetVisible(kGroup, kPositionGridSprite, 0);
  ShowMeasureBar(1);
  Sprites().SetFrame(kGroup, kLabelSprite, 3, kNotesLabel);
  PlaceSlotCursor();
  RefreshMeasure();
  RemoveNoteTargets();
  SetSpanFrames(kSpanFrame);
  playMenuPending = 0;
  copyMode = 0;
  picked = 0;
  musicPlaying = 0;
  arrowFrame = 2;
  ApplyTopSelection();
  state = kNoteMenuTop;
}

// Folds the four note items into topChoice 0, so the input code needs to tell only notes from
// bonus. The exact item stays in the list's selection.
void CEditNoteMenu::ApplyTopSelection() {
  if (scrollList->GetSelection() == kBonusItem) {
    topChoice = kBonusItem;
    bonusMode = 1;
    Sprites().SetFrame(kGroup, kLabelSprite, 3, kBonusLabel);
    ShowNoteIcons(false);
    ShowStoredBonusRange();
  } else {
    topChoice = 0;
    bonusMode = 0;
    Sprites().SetFrame(kGroup, kLabelSprite, 3, kNotesLabel);
    SetSpanFrames(kSpanFrame);
    RefreshMeasure();
  }
  // Comes last because the lock marks depend on bonusMode, which has just been set.
  ShowLockedSlots();
}

// Runs input first and paints the marks afterwards, so that a change of item, measure or copy
// shows in the same frame. While the play menu is pending, the list and the buttons are not read.
void CEditNoteMenu::UpdateTopPage() {
  HandleMeasureStep();
  if (playMenuPending != 0) {
    PollPlayMenu();
  } else {
    if (scrollList->HandleInput() != 0) {
      session->ShowHelpPanel(ItemHelp(scrollList->GetSelection()));
      ApplyTopSelection();
    }
    if (copyMode != 0) {
      HandleCopyInput();
    } else {
      HandleTopInput();
    }
  }
  // A test play has closed the menu.
  if (scrollList == nullptr) return;
  // Painted again each frame because RefreshMeasure and SetSpanFrames rewrite the span marks. The
  // copied note's mark appears only while its own measure is on the bar: a copy from measure 12
  // shows nothing on measure 13 and comes back on return.
  if (topChoice == kBonusItem && bonusMode != 0) {
    ShowStoredBonusRange();
  } else if (picked != 0 && edit->GetCursorMeasure() == pickedMeasure && pickedSlot >= 0 && pickedSlot < kSlots) {
    const int32_t id = kSpanMarkSprites + pickedSlot;
    Sprites().SetFrame(kGroup, id, 0, kCopiedFrame);
    Sprites().SetColor(kGroup, id, 255, 255, 255, 255);
  }
  scrollList->Update(frameTime);
}

// The order of the tests is the priority of the buttons; the cursor moves only when none of them
// is pressed.
void CEditNoteMenu::HandleTopInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadCircle)) {
    PlaySound(3);
    const int32_t item = scrollList->GetSelection();
    const TopItem& target = kTopItems[item >= 0 && item < kItems ? item : 0];
    // Set from the table, because topChoice was folded to 0 for the note items. For recording it
    // becomes 2, for presets 3.
    topChoice = target.choice;
    if (item == 1) session->HideHelpPanel();
    state = target.state;
  } else if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else if (pad->IsPressed(kPadTriangle)) {
    EnterCopyMode();
  } else if (pad->IsPressed(kPadSelect)) {
    if (picked != 0) {
      PlaySound(5);
      return;
    }
    PlaySound(3);
    // Keeps the exact item, such as 2 for recording, in place of the folded 0, as OpenTopPage
    // selects its item from topChoice.
    topChoice = scrollList->GetSelection();
    playMenuPending = 1;
  } else if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    StopMusic();
    state = kNoteMenuClose;
  } else if (topChoice == kBonusItem) {
    HandleBonusCursor();
  } else {
    HandleSlotCursor();
  }
}

// Answer 2 cancels and returns to the page; 0 and 1 start a test play and are passed on to it.
// With another answer the menu stays pending and is asked again next frame.
void CEditNoteMenu::PollPlayMenu() {
  const int32_t choice = session->ShowPlayMenu();
  if (choice == 2) {
    playMenuPending = 0;
    return;
  }
  if (choice != 0 && choice != 1) return;
  playMenuPending = 0;
  StopMusic();
  // Frees the list, so the caller must test scrollList before using it again. The state is set to
  // reopen before the test play starts, so the next run of the state machine builds the storage
  // anew.
  CloseStorage();
  state = kNoteMenuReopen;
  session->StartTestPlay(CKruEditSession::kResumeNotes, choice);
}
