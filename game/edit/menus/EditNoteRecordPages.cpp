// The note menu's recording list: where a real-time recording of notes
// starts (the song's start or the measure before the cursor), and the
// question before it, since the recording removes the notes from its start
// measure on. A yes closes the menu until the recording has ended.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kNotesLabel = 8;
constexpr int32_t kItems = 2;
constexpr int32_t kFromCursorItem = 1;
// The question: window 1, four lines of twenty characters.
constexpr int32_t kQuestionWindow = 1;
constexpr float kQuestionColumns = 20.0f;
constexpr float kQuestionRows = 4.0f;

// The question runs kAsk, kAnswer, then kYes or kNo; the last two wait for the window to finish
// hiding before they act.
enum QuestionStep : int32_t { kAsk = 0, kAnswer = 1, kYes = 2, kNo = 3 };

// Indexed by list row, in the same order as kItemHelp, with kFromCursorItem naming the second row.
constexpr int32_t kItemTexts[kItems] = {edit::kEditTextRecordFromStart, edit::kEditTextRecordFromCursor};
constexpr int32_t kItemHelp[kItems] = {edit::kEditTextHelpRecordFromStart, edit::kEditTextHelpRecordFromCursor};
constexpr int32_t kQuestion[] = {edit::kEditTextRecordQuestion0, edit::kEditTextRecordQuestion1,
                                 edit::kEditTextRecordQuestion2, edit::kEditTextRecordQuestion3};

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

}  // namespace

void CEditNoteMenu::OpenRecordList() {
  ShowPagePath(edit::kEditTextRecordPage);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kItems);
  for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, edit::GetEditText(kItemTexts[i]));
  scrollList->SetSelection(0);
  ShowLockedSlots();
  ShowMeasureBar(1);
  ui::GetSpriteManager().SetFrame(kGroup, kLabelSprite, 3, kNotesLabel);
  ui::GetSpriteManager().SetVisible(kGroup, kSlotCursorSprite, 0);
  StopMusic();
  session->ShowNoticeBanner({51, 89, 33, 2, 11});
  session->ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpRecordPage));
  // The default matches the first row, which is selected above.
  recordFromCursor = 0;
  recordWindowStep = kAsk;
  state = kNoteMenuRecord;
}

void CEditNoteMenu::UpdateRecordList() {
  scrollList->HandleInput();
  // The list shows no slot cursor, also after a measure step.
  if (HandleMeasureStep()) ui::GetSpriteManager().SetVisible(kGroup, kSlotCursorSprite, 0);
  const int32_t item = scrollList->GetSelection();
  // Set on every update, so the help follows the selection without tracking when it changes.
  session->ShowHelpPanel(edit::GetEditText(kItemHelp[item == kFromCursorItem ? 1 : 0]));
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    StopMusic();
    // Kept in a member because the list's choice is needed only some updates later, when a yes
    // hands it to StartRecordPlay.
    recordFromCursor = item == kFromCursorItem ? 1 : 0;
    PlaySound(3);
    recordWindowStep = kAsk;
    // The window is not made here; the next update enters UpdateRecordConfirm at kAsk.
    state = kNoteMenuRecordConfirm;
  } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
    StopMusic();
    PlaySound(4);
    state = kNoteMenuTopOpen;
  }
  scrollList->Update(frameTime);
}

// Runs the question one step per update. Each step sets the next one itself, and both answers
// delete the window and lift the dimming before leaving, so neither is left behind for the list or
// the recording.
void CEditNoteMenu::UpdateRecordConfirm() {
  using ui::CUiContext;
  // The question answers the pad itself; the window-input handler stays out.
  session->inputArmed = 0;
  const CPadState* pad = GetPadState();
  switch (recordWindowStep) {
    case kAsk:
      CUiContext::CreateSizedWindow(kQuestionWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, kQuestionColumns,
                                    kQuestionRows);
      CUiContext::SetWindowButtonHints(kQuestionWindow, 1);
      // Without a list the window still opens, just without its lines, and can be answered.
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kQuestionWindow, 0)) {
        list->SetStyleFlag(1);
        for (int32_t i = 0; i < 4; ++i) list->AddItem(edit::GetEditText(kQuestion[i]), i);
      }
      // The recording list stays filled but disabled behind the question, so a no can resume it
      // with its selection.
      scrollList->SetEnabled(false);
      CUiContext::SetDimmed(1);
      CUiContext::ShowWindow(kQuestionWindow);
      recordWindowStep = kAnswer;
      break;
    case kAnswer:
      // Presses are ignored until the window is fully open, and an absent pad simply keeps the
      // question waiting.
      if (CUiContext::GetWindowState(kQuestionWindow) != ui::kWindowOpen || pad == nullptr) break;
      if (pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        CUiContext::HideWindow(kQuestionWindow);
        // Only the answer is noted here; the window must first reach its hidden state before it
        // may be deleted.
        recordWindowStep = kYes;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        CUiContext::HideWindow(kQuestionWindow);
        recordWindowStep = kNo;
      }
      break;
    case kYes:
      if (CUiContext::GetWindowState(kQuestionWindow) != ui::kWindowHidden) break;
      CUiContext::DeleteWindow(kQuestionWindow);
      CUiContext::SetDimmed(0);
      // The kind of recording is set before StartRecordPlay starts it below.
      session->SetRecordingKind(CKruEditSession::kRecordNotes);
      CloseStorage();
      recordWindowStep = kAsk;
      // The state to come back to is set before the recording starts, so the menu's next update
      // begins with reopening rather than with this question.
      state = kNoteMenuReopen;
      session->StartRecordPlay(CKruEditSession::kResumeNotes, recordFromCursor);
      // Leaves past the list update at the end, which the other steps still run, because
      // CloseStorage has already closed the menu.
      return;
    case kNo:
      if (CUiContext::GetWindowState(kQuestionWindow) != ui::kWindowHidden) break;
      CUiContext::DeleteWindow(kQuestionWindow);
      CUiContext::SetDimmed(0);
      // The list was never cleared, so enabling it is enough to go back to the row that was
      // chosen.
      scrollList->SetEnabled(true);
      recordWindowStep = kAsk;
      state = kNoteMenuRecord;
      break;
    default:
      recordWindowStep = kAsk;
      break;
  }
  scrollList->Update(frameTime);
}
