// The top page's copy, paste and delete mode (TRIANGLE enters it): SQUARE
// copies the highlighted category's event at the cursor, CIRCLE pastes it,
// TRIANGLE asks before deleting, CROSS leaves. The confirm dialog is shared
// with the camera and text pages.
#include <cstdio>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditClipboard.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr int32_t kDialogWindow = 0;
constexpr int32_t kDialogWidth = 200;
constexpr int32_t kDialogHeight = 110;

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

// The three lines of each question.
constexpr int32_t kQuestionLines[3][3] = {
    {edit::kEditTextCameraKeep0, edit::kEditTextCameraKeep1, edit::kEditTextCameraKeep2},
    {edit::kEditTextCameraDelete0, edit::kEditTextCameraDelete1, edit::kEditTextCameraDelete2},
    {edit::kEditTextCameraDeleteFirst0, edit::kEditTextCameraDeleteFirst1, edit::kEditTextCameraDeleteFirst2}};

// Indexed by category item, so the entries must stay in the order of the kItem numbers; the copied
// message looks its category name up here.
constexpr int32_t kItemTexts[CEditCameraMenu::kItems] = {
    edit::kEditTextCameraItemCamera, edit::kEditTextCameraItemStage, edit::kEditTextCameraItemEffect,
    edit::kEditTextCameraItemText};

// Needed in two places: on entering the mode, and again in FinishDelete once the confirm dialog
// has gone.
void ShowEditModeBanner(CKruEditSession& session) { session.ShowNoticeBanner({51, 46, 89, 29, 20, 8, 11}); }

}  // namespace

void CEditCameraMenu::EnterEditMode() {
  editMode = 1;
  session->SetHelpText(Text(edit::kEditTextCameraCopyLabel), nullptr, nullptr);
  session->ShowHelpPanel(Text(edit::kEditTextCameraHelpCopy));
  CUiContext::ShowRect(kScreenRect, 1);
  ShowEditModeBanner(*session);
  StopMusic();
}

// A copy lives only as long as the mode. Both halves of it go together: the event record kept in
// the edit data, and `clipboard`, whose `filled` flag is what MayPaste and the copied mark in
// DrawEventMarks go by.
void CEditCameraMenu::LeaveEditMode() {
  editMode = 0;
  ClearClipboardRecord(edit->GetSubObject(), edit);
  clipboard.filled = 0;
  ShowTopHelp(scrollList->GetSelection());
  session->ShowNoticeBanner({51, 46, 89, 28, 23, 2, 11, 62});
  CUiContext::ShowRect(kScreenRect, 0);
}

// Handles one action per call and returns a kChanged code for what the caller has to redraw, or 0
// for nothing. The order of the tests is the priority when several buttons go down together:
// paste, leave, delete, copy, then cursor movement.
int32_t CEditCameraMenu::HandleEditModeInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return 0;
  const int32_t item = scrollList->GetSelection();
  if (pad->IsPressed(kPadCircle)) {
    // With nothing copied the button is silent; the refusal sound is kept for a copy that MayPaste
    // or the paste itself turns down.
    if (clipboard.filled == 0) return 0;
    const bool pasted = PasteCategoryEvent(item) != 0;
    PlaySound(pasted ? 3 : 5);
    return pasted ? kChangedEvent : 0;
  }
  if (pad->IsPressed(kPadCross)) {
    PlaySound(4);
    LeaveEditMode();
    // Counts as an event change because LeaveEditMode has emptied the clipboard, and the copied
    // mark stays on the strip until the marks are drawn again.
    return kChangedEvent;
  }
  // Nothing is deleted here. This only starts the dialog; RunConfirmDialog collects the answer and
  // FinishDelete acts on it.
  if (pad->IsPressed(kPadTriangle)) {
    if (!HasCategoryEvent(*edit, item)) {
      PlaySound(5);
      return 0;
    }
    PlaySound(3);
    // An event at absolute slot 0, the very start of the edit, gets its own question, except for a
    // text, which is asked about the same way everywhere.
    const bool first = edit->GetCursorAbsoluteSlot() == 0 && item != kItemText;
    StartConfirmDialog(first ? kAskDeleteFirst : kAskDelete);
    return 0;
  }
  if (pad->IsPressed(kPadSquare)) {
    if (CopyCategoryEvent(item) != 0) {
      PlaySound(3);
      std::snprintf(message, sizeof message, Text(edit::kEditTextCameraCopied), Text(kItemTexts[item]));
      session->ShowHelpPanel(message);
    } else {
      // SQUARE on a slot without an event of this category also drops whatever was copied before,
      // so the help returns to the plain copy text.
      PlaySound(5);
      session->ShowHelpPanel(Text(edit::kEditTextCameraHelpCopy));
      ClearClipboardRecord(edit->GetSubObject(), edit);
      clipboard.filled = 0;
    }
    return kChangedEvent;
  }
  // SELECT stops here, so it reaches neither the column nor the list handling below.
  if (pad->IsPressed(kPadSelect)) return 0;
  if (HandleColumnInput()) return kChangedCursor;
  if (scrollList->HandleInput() != 0) {
    PlaySound(2);
    return kChangedList;
  }
  if (session->StepCursorMeasure(1, 1) != 0) {
    // The new measure may have fewer slots than the old one. With the column at 7 and a measure of
    // 6 slots, `last` is 5 and the column becomes 5; the cursor slot is then set from it so that
    // the two agree.
    const int32_t last = SlotsInCursorMeasure() - 1;
    if (column > last) column = last;
    edit->SetCursorSlot(column);
    return kChangedCursor;
  }
  return 0;
}

// Returns 0 and leaves the clipboard untouched when the cursor slot has no such event; clearing it
// is then up to the caller.
int32_t CEditCameraMenu::CopyCategoryEvent(int32_t item) {
  if (!HasCategoryEvent(*edit, item)) return 0;
  EditClipboardRecord* record = edit->GetSubObject();
  ClearClipboardRecord(record, edit);
  // Stays 0 for stages and effects, which have no span; MayPaste compares the extent for cameras
  // and texts only.
  int32_t extent = 0;
  if (item == kItemCamera) {
    edit->GetCameraAtCursor(&extent, nullptr, nullptr, nullptr, nullptr, nullptr);
  } else if (item == kItemText) {
    int32_t line = 0;
    int32_t colour = 0;
    uint8_t flag = 0;
    edit->GetTextAtCursor(&line, &extent, &colour, &flag);
  }
  const int32_t kind = GetCategoryKind(item);
  CopyEventToClipboard(record, kind, edit->GetCursorMeasure(), edit->GetCursorSlot());
  clipboard.filled = 1;
  clipboard.extent = extent;
  clipboard.kind = kind;
  clipboard.item = item;
  // The source position plays no part in pasting; DrawEventMarks uses it to show which slot the
  // copy came from.
  clipboard.measure = edit->GetCursorMeasure();
  clipboard.slot = edit->GetCursorSlot();
  return 1;
}

// Writes at the present cursor, not at the copied position, and leaves `clipboard` filled, so one
// copy can be pasted several times.
int32_t CEditCameraMenu::PasteCategoryEvent(int32_t item) {
  if (!MayPaste(*edit, clipboard.filled != 0, clipboard.item, clipboard.extent, item)) return 0;
  return PasteEventFromClipboard(edit->GetSubObject(), clipboard.kind, edit->GetCursorMeasure(), edit->GetCursorSlot())
             ? 1
             : 0;
}

// Starts at step 0 with the answer at no. The list stays disabled until FinishDelete enables it
// again.
void CEditCameraMenu::StartConfirmDialog(int32_t question) {
  confirm = ConfirmDialog{1, question, 0, 0};
  if (scrollList != nullptr) scrollList->SetEnabled(false);
  CUiContext::SetDimmed(1);
}

// Call it repeatedly while the dialog runs: step 0 builds the window, 1 waits until it is open, 2
// waits for a button, 3 waits until it is hidden. It returns false once, on the call that deletes
// the window; `confirm.question` and `confirm.answer` are still valid then.
bool CEditCameraMenu::RunConfirmDialog() {
  // The dialog reads the pad itself; the window handler keeps out.
  session->inputArmed = 0;
  switch (confirm.step) {
    case 0: {
      CUiContext::CreateWindowAtOrigin(kDialogWindow, kDialogWidth, kDialogHeight, 1, ui::kWindowPanelHints, 0, -1.0f,
                                       -1.0f);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kDialogWindow, 0)) {
        list->SetStyleFlag(1);
        // The question picks a row of kQuestionLines, so a number outside 0 to 2 falls back to the
        // ordinary delete question instead of reading past the table.
        const int32_t q = confirm.question >= 0 && confirm.question < 3 ? confirm.question : kAskDelete;
        for (int32_t line = 0; line < 3; ++line) list->AddItem(Text(kQuestionLines[q][line]), line);
      }
      CUiContext::SetWindowButtonHints(kDialogWindow, 1);
      CUiContext::ShowWindow(kDialogWindow);
      confirm.step = 1;
      return true;
    }
    case 1:
      // The pad is not read before the window is fully open, so a press during the opening is no
      // answer.
      if (CUiContext::GetWindowState(kDialogWindow) == ui::kWindowOpen) confirm.step = 2;
      return true;
    case 2: {
      const CPadState* pad = GetPadState();
      if (pad == nullptr) return true;
      if (pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        confirm.answer = 1;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        confirm.answer = 0;
      } else {
        return true;
      }
      CUiContext::HideWindow(kDialogWindow);
      confirm.step = 3;
      return true;
    }
    default:
      // HideWindow only begins the closing; the window is deleted and the dimming lifted once it
      // reports itself hidden.
      if (CUiContext::GetWindowState(kDialogWindow) != ui::kWindowHidden) return true;
      CUiContext::DeleteWindow(kDialogWindow);
      CUiContext::SetDimmed(0);
      confirm.step = 0;
      confirm.running = 0;
      return false;
  }
}

// To be called after RunConfirmDialog has returned false. The question is checked as well as the
// answer, because a yes to the keep question must not delete anything. The category is read from
// the list again, not stored with the question.
void CEditCameraMenu::FinishDelete() {
  const int32_t item = scrollList->GetSelection();
  if ((confirm.question == kAskDelete || confirm.question == kAskDeleteFirst) && confirm.answer != 0) {
    RemoveCategoryEvent(*edit, item);
  }
  scrollList->SetEnabled(true);
  ShowEditModeBanner(*session);
}
