// The camera menu's top page: the four categories over the strip of the
// cursor measure's slots, the column and measure cursors, the music toggle,
// the play menu, and the way into a category's page or into the copy,
// paste and delete mode (CEditCameraMenuCopy.cpp).
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditClipboard.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"

namespace {

using ui::CUiContext;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Indexed by the scroll list's row number, like kItemHelp below, so both tables must keep the same
// order. The row number also becomes the menu's state when a category opens.
constexpr int32_t kItemTexts[CEditCameraMenu::kItems] = {
    edit::kEditTextCameraItemCamera, edit::kEditTextCameraItemStage, edit::kEditTextCameraItemEffect,
    edit::kEditTextCameraItemText};
constexpr int32_t kItemHelp[CEditCameraMenu::kItems] = {edit::kEditTextCameraHelpCamera, edit::kEditTextCameraHelpStage,
                                                        edit::kEditTextCameraHelpEffect, edit::kEditTextCameraHelpText};

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

// The help header has room for three lines: here caption, heading and category. SetRowPath goes
// one level deeper and drops the caption to make room for the row.
void CEditCameraMenu::SetCategoryPath(int32_t category) {
  session->SetHelpText(Text(edit::kEditTextCameraCaption), Text(edit::kEditTextCameraHeading), Text(category));
}

void CEditCameraMenu::SetRowPath(int32_t category, int32_t row) {
  session->SetHelpText(Text(edit::kEditTextCameraHeading), Text(category), Text(row));
}

void CEditCameraMenu::ShowTopHelp(int32_t item) {
  session->SetHelpText(Text(edit::kEditTextCameraCaption), Text(edit::kEditTextCameraHeading), nullptr);
  // An item outside 0..kItems - 1 falls back to the first item's help, so the table is not read
  // out of bounds.
  session->ShowHelpPanel(Text(kItemHelp[item >= 0 && item < kItems ? item : 0]));
}

// Runs one frame of the page by pageStep. Input is read first and gives a set of kChanged flags,
// which then decide how much Refresh has to redo.
void CEditCameraMenu::UpdateTopPage() {
  switch (pageStep) {
    case kStepEnter:
      EnterTopPage();
      break;
    case kStepSettle:
      pageStep = kStepRun;
      break;
    case kStepRun: {
      int32_t changes = 0;
      // While the delete question runs, neither input handler is called. Once RunConfirmDialog
      // answers false, FinishDelete runs and the frame counts as an event change.
      if (confirm.running != 0) {
        if (!RunConfirmDialog()) {
          FinishDelete();
          changes = kChangedEvent;
        }
      } else if (playMenuOpen == 0) {
        changes = editMode != 0 ? HandleEditModeInput() : HandleTopInput();
      }
      // The handlers may have left the page. CIRCLE on a category, for example, sets state to the
      // item and has already removed the rectangles, so refreshing or drawing after it would touch
      // a page that is gone.
      if (pageStep != kStepRun || state != kStateTop) break;
      const bool moved = (changes & (kChangedCursor | kChangedEvent)) != 0;
      // A move of the list alone sets only the second argument; a cursor move or an event change
      // sets the third as well.
      Refresh(scrollList->GetSelection(), moved || (changes & kChangedList) != 0, moved, true);
      DrawTopTextLine();
      break;
    }
    case kStepLeave:
    default:
      LeaveTopPage();
      break;
  }
}

void CEditCameraMenu::EnterTopPage() {
  ShowTopHelp(topPosition);
  session->ShowNoticeBanner({51, 46, 89, 28, 23, 2, 11, 62});
  // Both the shared clipboard and the menu's own record are emptied, so nothing copied earlier is
  // carried into a new visit to the page.
  ClearClipboard(edit->GetSubObject(), edit);
  clipboard = Clipboard{};
  editMode = 0;
  ShowMenuSprites(true);
  CUiContext::FillRect(kScreenRect, 0, 0, 0, 128, 0.0f, 0.0f, 480.0f, 272.0f, 10.0f);
  // Both rectangles are filled once here and start hidden. DrawTopTextLine later only switches the
  // line's visibility.
  CUiContext::ShowRect(kScreenRect, 0);
  CUiContext::FillRect(kLineRect, 0, 0, 0, 128, 0.0f, 168.0f, 480.0f, 16.0f, 5.0f);
  CUiContext::ShowRect(kLineRect, 0);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kItems);
  for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, Text(kItemTexts[i]));
  scrollList->SetSelection(topPosition);
  Refresh(scrollList->GetSelection(), true, true, true);
  pageStep = kStepRun;
}

// Also called straight from HandleTopInput when a category opens. It ends on kStepEnter, so the
// page that state names next starts from its first step.
void CEditCameraMenu::LeaveTopPage() {
  StopMusic();
  CUiContext::RemoveRect(kScreenRect);
  CUiContext::RemoveRect(kLineRect);
  pageStep = kStepEnter;
}

// Handles at most one action a frame, in the order of the tests: buttons, then column, list and
// measure. The result tells UpdateTopPage what to refresh; 0 means nothing moved.
int32_t CEditCameraMenu::HandleTopInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return 0;
  const int32_t item = scrollList->GetSelection();
  if (pad->IsPressed(kPadCircle)) {
    if (!CanOpenCategory(*edit, item)) {
      PlaySound(5);
      return 0;
    }
    PlaySound(3);
    startMeasure = edit->GetCursorMeasure();
    startSlot = edit->GetCursorSlot();
    topPosition = item;
    // The item number is used as the state itself, so the category states must have the same
    // values as the list rows.
    state = item;
    LeaveTopPage();
    return 0;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    StopMusic();
    state = kStateClose;
    pageStep = kStepLeave;
    return 0;
  }
  if (pad->IsPressed(kPadTriangle)) {
    PlaySound(3);
    EnterEditMode();
    return 0;
  }
  if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
    return 0;
  }
  if (pad->IsPressed(kPadSelect)) {
    PlaySound(3);
    playMenuOpen = 1;
    return 0;
  }
  if (HandleColumnInput()) return kChangedCursor;
  if (scrollList->HandleInput() != 0) {
    PlaySound(2);
    ShowTopHelp(scrollList->GetSelection());
    return kChangedList;
  }
  if (session->StepCursorMeasure(1, 1) != 0) {
    const int32_t last = SlotsInCursorMeasure() - 1;
    // The new measure may be shorter. With column 7 and a measure of 6 slots, last is 5 and the
    // column becomes 5; a column that still fits is kept.
    if (column > last) column = last;
    edit->SetCursorSlot(column);
    return kChangedCursor;
  }
  return 0;
}

bool CEditCameraMenu::HandleColumnInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  const int32_t measure = edit->GetCursorMeasure();
  if (pad->IsRepeated(kPadRight)) {
    const int32_t slots = SlotsInCursorMeasure();
    if (column + 1 < slots) {
      ++column;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    if (measure < kLastMeasure) {
      column = 0;
      PlaySound(2);
      edit->SetCursorMeasure(measure + 1);
      return true;
    }
    // At the last measure's end nothing moves and no sound plays. Returning false lets
    // HandleTopInput go on to the list and the measure step.
    column = slots - 1;
    return false;
  }
  if (pad->IsRepeated(kPadLeft)) {
    if (column - 1 >= 0) {
      --column;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    if (measure > 0) {
      // The measure has to change first, because SlotsInCursorMeasure counts the measure the
      // cursor is on. Going left from column 0 into a measure of 8 slots gives column 7.
      edit->SetCursorMeasure(measure - 1);
      column = SlotsInCursorMeasure() - 1;
      PlaySound(2);
      edit->SetCursorSlot(column);
      return true;
    }
    column = 0;
    return false;
  }
  return false;
}

void CEditCameraMenu::DrawTopTextLine() {
  const bool show = scrollList->GetSelection() == kItemText && confirm.running == 0 && playMenuOpen == 0 &&
                    workingText.text[0] != '\0';
  CUiContext::ShowRect(kLineRect, show ? 1 : 0);
  if (!show) return;
  const TextColour colour = TextColourOf(workingText.colour);
  ScreenPrintSetColor(colour.r, colour.g, colour.b, 1.0f);
  ScreenPrintf(30, 170, "%s", workingText.text);
  // The print colour stays set between calls, so it goes back to white for whatever prints next.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
