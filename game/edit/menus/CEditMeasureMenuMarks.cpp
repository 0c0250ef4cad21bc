// The measure menu's slot marks page and the start of a mark recording:
// its list (from the beginning or from the cursor measure) and its
// question, after which the menu closes until the recording has ended.
#include <initializer_list>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditMeasureMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Must match the id given to the slot cursor in the fixed sprite table of CEditMeasureMenu.cpp,
// where the sprite is made.
constexpr int32_t kSlotCursor = 34;
constexpr int32_t kCursorAlpha = 180;
constexpr float kCursorBlink = 0.5f;
constexpr float kCellY = 221.0f;
constexpr int32_t kQuestionWindow = 1;
constexpr int32_t kSoundMoved = 2;
constexpr int32_t kSoundDecided = 3;
constexpr int32_t kSoundCancelled = 4;

// The steps of AskRecording: open the window, wait for an answer, then finish as yes or no once
// the window has hidden. Both endings go back to kAskOpen.
enum RecordStep : int32_t { kAskOpen = 0, kAskWait = 1, kAskYes = 2, kAskNo = 3 };

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

// The slot cursor on `slot`, fading in and out.
void PlaceSlotCursor(int32_t slot) {
  // Uses the same left edge and spacing as the mark and cell sprites, so slot 3 lies at 136 + 78 =
  // 214.
  Sprites().SetPosition(kGroup, kSlotCursor, 136.0f + 26.0f * static_cast<float>(slot), kCellY);
  // Set before the tween, so the cursor is visible right after a move and fades from 180 to 0 and
  // back from there.
  Sprites().SetColor(kGroup, kSlotCursor, 255, 255, 255, kCursorAlpha);
  Sprites().StartColorTween(kGroup, kSlotCursor, 255, 255, 255, 0, kCursorBlink);
  Sprites().SetColorPingPong(kGroup, kSlotCursor, 1);
}

bool QuestionWindowIs(int32_t windowState) { return CUiContext::GetWindowState(kQuestionWindow) == windowState; }

}  // namespace

// --- The marks page --------------------------------------------------------------

void CEditMeasureMenu::OpenMarksPage() {
  scrollList->Clear();
  ShowPagePath(edit::kEditTextMeasureMarksPage);
  session->ShowHelpPanel(edit::GetEditText(edit::kEditTextMeasureHelpMarkSlots));
  Sprites().SetVisible(kGroup, kSlotCursor, 1);
  PlaceSlotCursor(0);
  // Matches the slot set below, so the first RunMarksPage sees no change and plays no move sound.
  shownSlot = 0;
  session->ShowNoticeBanner({46, 89, 33, 7, 11});
  edit->SetCursorSlot(0);
  ShowCells(signatureInEffect);
  state = kMarks;
}

void CEditMeasureMenu::RunMarksPage() {
  // Taken before StepMeasure, which can itself move the cursor; the comparison further down needs
  // the place at the start of the frame.
  const int32_t beforeMeasure = edit->GetCursorMeasure();
  const int32_t beforeSlot = edit->GetCursorSlot();
  if (StepMeasure()) return;
  const int32_t last = edit->SlotsInMeasure(edit->GetCursorMeasure()) - 1;
  // A measure step may land in a shorter measure: slot 7 in a measure of 6 slots becomes slot 5.
  if (edit->GetCursorSlot() > last) edit->SetCursorSlot(last);
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    const int32_t measure = edit->GetCursorMeasure();
    const int32_t slot = edit->GetCursorSlot();
    // Each press moves the mark one colour on, and after 6 it is 0 again. Nothing is redrawn here,
    // because Update calls ShowMarks after the page's step.
    edit->SetMeasureSlotFlag(measure, slot, static_cast<uint8_t>(NextMark(edit->MeasureSlotFlag(measure, slot))));
    PlaySound(kSoundDecided);
  } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
    PlaySound(kSoundCancelled);
    state = kTopOpen;
    return;
  } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    // Plays from the cursor's own slot, while the top page and the recording list play from the
    // start of the measure.
    ToggleMusic(edit->GetCursorAbsoluteSlot());
  } else if (pad != nullptr && (pad->IsRepeated(kPadLeft) || pad->IsRepeated(kPadRight))) {
    // LEFT wins when both directions repeat in the same frame.
    const SlotPlace to =
        StepMarkSlot(*edit, {edit->GetCursorMeasure(), edit->GetCursorSlot()}, pad->IsRepeated(kPadLeft) ? -1 : 1);
    // The tempo and signature can differ only in another measure, so they are read again only when
    // the step crossed a measure line.
    if (to.measure != edit->GetCursorMeasure()) {
      edit->SetCursorMeasure(to.measure);
      ReadTempoAtCursor();
    }
    edit->SetCursorSlot(to.slot);
    ShowCells(signatureInEffect);
  }
  if (edit->GetCursorMeasure() != beforeMeasure || edit->GetCursorSlot() != beforeSlot) ApplyStage();
  // One check covers a step, a wrap into another measure and the clamp above. A measure change
  // that keeps the slot number gives no sound here and leaves the cursor sprite alone.
  if (edit->GetCursorSlot() != shownSlot) {
    PlaySound(kSoundMoved);
    shownSlot = edit->GetCursorSlot();
    PlaceSlotCursor(shownSlot);
  }
}

// --- The mark recording list and its question ----------------------------------------

void CEditMeasureMenu::OpenRecordList() {
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(2);
  // Rows 0 and 1 are told apart by number in RunRecordList, which picks the help text and the
  // recording's start from them.
  scrollList->SetItemText(0, edit::GetEditText(edit::kEditTextMeasureFromStart));
  scrollList->SetItemText(1, edit::GetEditText(edit::kEditTextMeasureFromCursor));
  scrollList->SetSelection(0);
  ShowPagePath(edit::kEditTextMeasureRecordPage);
  // Makes RunRecordList show the help for the first item in its first frame.
  shownItem = -1;
  session->ShowNoticeBanner({51, 89, 33, 2, 11});
  musicPlaying = 0;
  state = kRecordList;
}

void CEditMeasureMenu::RunRecordList() {
  // Also true when L is refused at measure 1, in which case the list is not updated in that frame.
  if (StepMeasure()) return;
  const int32_t item = scrollList->GetSelection();
  if (item != shownItem && (item == 0 || item == 1)) {
    shownItem = item;
    session->ShowHelpPanel(
        edit::GetEditText(item == 0 ? edit::kEditTextMeasureHelpFromStart : edit::kEditTextMeasureHelpFromCursor));
  }
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsRepeated(kPadCircle)) {
    // Noted now, because StartRecordPlay needs it only after the question has been answered and
    // the menu closed.
    recordFromCursor = item == 1 ? 1 : 0;
    StopMusic();
    PlaySound(kSoundDecided);
    // Set before the change of state, so the question starts by making its window.
    recordWindowStep = kAskOpen;
    state = kRecordQuestion;
  } else if (pad != nullptr && pad->IsRepeated(kPadCross)) {
    StopMusic();
    PlaySound(kSoundCancelled);
    state = kTopOpen;
  } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    ToggleMusic(edit->MeasureStartSlot(edit->GetCursorMeasure()));
  }
  scrollList->Update(frameTime);
}

// Spread over several frames, since the window opens and hides over time. The state stays
// kRecordQuestion until an answer has been taken and the window is gone.
void CEditMeasureMenu::AskRecording() {
  session->inputArmed = 0;  // the question reads the pad itself
  switch (recordWindowStep) {
    case kAskOpen: {
      CUiContext::RemoveRect(0);
      CUiContext::CreateSizedWindow(kQuestionWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, 20.0f, 4.0f);
      // Without a list the window is still shown, only without its four lines of text.
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kQuestionWindow, 0)) {
        list->SetStyleFlag(1);
        int32_t i = 0;
        for (int32_t text : {edit::kEditTextMeasureRecordQuestion0, edit::kEditTextMeasureRecordQuestion1,
                             edit::kEditTextMeasureRecordQuestion2, edit::kEditTextMeasureRecordQuestion3}) {
          list->AddItem(edit::GetEditText(text), i++);
        }
      }
      CUiContext::SetWindowButtonHints(kQuestionWindow, 0);
      scrollList->SetEnabled(false);
      // RunRecordList does not run while the question is up, so the list gets one more update here
      // to take on its disabled state.
      scrollList->Update(frameTime);
      CUiContext::SetDimmed(1);
      CUiContext::ShowWindow(kQuestionWindow);
      recordWindowStep = kAskWait;
      return;
    }
    case kAskWait: {
      // The pad is ignored until the window is fully open, so a press made while it opens does not
      // count as an answer.
      if (!QuestionWindowIs(ui::kWindowOpen)) return;
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(kSoundDecided);
        recordWindowStep = kAskYes;
      } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(kSoundCancelled);
        recordWindowStep = kAskNo;
      } else {
        return;
      }
      // Only starts the hiding. The window is deleted in a later frame, once it reports that it is
      // hidden.
      CUiContext::HideWindow(kQuestionWindow);
      return;
    }
    case kAskYes:
    case kAskNo:
    default:
      if (!QuestionWindowIs(ui::kWindowHidden)) return;
      CUiContext::DeleteWindow(kQuestionWindow);
      CUiContext::SetDimmed(0);
      if (recordWindowStep == kAskNo) {
        recordWindowStep = kAskOpen;
        scrollList->SetEnabled(true);
        // Goes back to kRecordList and not kRecordListOpen, so the list is not rebuilt and the
        // player's selection is kept.
        state = kRecordList;
        return;
      }
      recordWindowStep = kAskOpen;
      session->SetRecordingKind(1);
      // Frees the sprites, the list and the metronome bank before the recording starts. It also
      // sets state to kOpenFresh, so kOpenKept has to be set after it. Update then answers 0, so
      // the caller does not take this for the menu being left.
      Close();
      session->StartRecordPlay(CKruEditSession::kResumeMeasure, recordFromCursor);
      // Back after the recording on the top page, its item kept.
      state = kOpenKept;
      return;
  }
}
