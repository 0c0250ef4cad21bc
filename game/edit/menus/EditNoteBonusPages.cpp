// The note menu's bonus section: a page on which CIRCLE chooses the
// section's start slot, then its end slot (never before the start), with
// an information line of where it runs; CROSS brings back the range the
// page found. Copy mode's TRIANGLE on the start asks whether to clear it.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kBonusLabel = 9;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;
// The information line on UI rectangle 0.
constexpr int32_t kInfoRect = 0;
constexpr int32_t kInfoX = 5;
constexpr int32_t kInfoY = 175;
// The marks blink by this much a frame.
constexpr int32_t kBlinkStep = 25;
// The clear question: window 1 of type 4, 200 x 110 pixels.
constexpr int32_t kClearWindow = 1;
constexpr int32_t kClearWidth = 200;
constexpr int32_t kClearHeight = 110;

// The values of windowStep while the clear question runs, in the order they are passed through.
enum ClearStep : int32_t { kClearAsk = 0, kClearAnswer = 1, kClearClosing = 2 };

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Measures count from 1 on screen and beats from 1.0 in halves.
float Beat(int32_t slotInMeasure) { return static_cast<float>(slotInMeasure + 2) / 2.0f; }
// A length, so without the offset that Beat adds for positions: 3 slots are 1.5 beats.
float Beats(int32_t slots) { return static_cast<float>(slots) / 2.0f; }

}  // namespace

// Sets the page up and hands over to UpdateBonusPage through state. The list is emptied and
// disabled, as the pad moves the slot cursor here.
void CEditNoteMenu::OpenBonusPage() {
  ShowPagePath(edit::kEditTextBonusPage);
  scrollList->Clear();
  scrollList->SetEnabled(false);
  bonusMode = 1;
  ShowLockedSlots();
  PlaceSlotCursor();
  Sprites().SetFrame(kGroup, kLabelSprite, 3, kBonusLabel);
  ReadBonusRange();
  // Has to follow ReadBonusRange: this copy is what CROSS writes back, and the first CIRCLE wipes
  // the range in both bonus and the edit.
  savedBonus = bonus;
  ShowNoteIcons(false);
  session->ShowNoticeBanner({51, 46, 89, 33, 2, 11});
  session->ShowHelpPanel(edit::GetEditText(edit::kEditTextHelpBonusStart));
  StopMusic();
  bonusStartChosen = 0;
  slot = edit->GetCursorSlot();
  // The marks start fully opaque and fade first.
  blinkAlpha = 255;
  blinkRising = 0;
  state = kNoteMenuBonus;
}

// Handles one frame. bonusStartChosen splits the page into two phases: the first CIRCLE fixes the
// start and sets it, the second stores the range and leaves. The measure step comes first, so the
// information line and a CIRCLE in the same call already work with the new measure. Both ways out
// return early and so skip ShowBonusMarks.
void CEditNoteMenu::UpdateBonusPage() {
  session->ShowHelpPanel(
      edit::GetEditText(bonusStartChosen != 0 ? edit::kEditTextHelpBonusEnd : edit::kEditTextHelpBonusStart));
  StepBonusMeasure();
  PrintBonusInfo();
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCircle)) {
    if (bonusStartChosen != 0) {
      bonus.endMeasure = edit->GetCursorMeasure();
      bonus.endSlot = slot;
      bonus.end = edit->GetCursorAbsoluteSlot();
      edit->SetBonusRange(bonus.start, bonus.end);
      edit->SetCursorSlot(bonus.endSlot);
      bonusStartChosen = 0;
      ui::CUiContext::ShowRect(kInfoRect, 0);
      StopMusic();
      state = kNoteMenuTopOpen;
      return;
    }
    bonus.startMeasure = edit->GetCursorMeasure();
    bonus.startSlot = slot;
    bonus.start = edit->GetCursorAbsoluteSlot();
    // While the end is open, the page's copy and the edit both hold no range, so a half chosen one
    // is never stored; -1 marks an unset value.
    bonus.endMeasure = bonus.endSlot = bonus.end = -1;
    edit->SetBonusRange(-1, -1);
    bonusStartChosen = 1;
  } else if (pad != nullptr && pad->IsPressed(kPadCross)) {
    ui::CUiContext::ShowRect(kInfoRect, 0);
    PlaySound(4);
    StopMusic();
    bonus = savedBonus;
    bonusStartChosen = 0;
    edit->SetBonusRange(savedBonus.start, savedBonus.end);
    state = kNoteMenuTopOpen;
    return;
  } else if (pad != nullptr && pad->IsPressed(kPadSquare)) {
    ToggleMusic();
  } else {
    HandleBonusCursor();
  }
  ShowBonusMarks();
}

// Moves the cursor by whole measures and then repairs the position. Once a start is chosen, a
// measure before it is replaced by the start measure; otherwise measure 0 is replaced by 1.
void CEditNoteMenu::StepBonusMeasure() {
  const int32_t before = edit->GetCursorMeasure();
  const bool onStart = bonusStartChosen != 0 && before == bonus.startMeasure;
  // A step back from the start measure is undone at once: no sound.
  if (session->StepCursorMeasure(onStart ? 0 : 1, 1) == 0) return;
  const int32_t measure = edit->GetCursorMeasure();
  if (bonusStartChosen != 0 && measure < bonus.startMeasure) {
    edit->SetCursorMeasure(bonus.startMeasure);
  } else if (measure == 0) {
    edit->SetCursorMeasure(1);
  } else {
    const int32_t last = edit->SlotsInMeasure(measure) - 1;
    // Measures can differ in length: coming from slot 7 into a measure of 6 slots leaves the
    // cursor on slot 5.
    if (slot > last) slot = last;
  }
  edit->SetCursorSlot(slot);
  RefreshMeasure();
  ShowLockedSlots();
  PlaceSlotCursor();
}

// Prints one of three ranges: from the chosen start to the cursor, the stored range, or the bare
// cursor position with length 0 if there is neither.
void CEditNoteMenu::PrintBonusInfo() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t cursor = edit->GetCursorAbsoluteSlot();
  int32_t fromMeasure = measure;
  int32_t fromSlot = slot;
  int32_t toMeasure = measure;
  int32_t toSlot = slot;
  int32_t span = 0;
  if (bonusStartChosen != 0) {
    fromMeasure = bonus.startMeasure;
    fromSlot = bonus.startSlot;
    // Both ends count: start 8 and cursor 11 span 4 slots, shown as 2.0 beats.
    span = cursor - bonus.start + 1;
  } else if (bonus.start >= 0 && bonus.end >= 0) {
    fromMeasure = bonus.startMeasure;
    fromSlot = bonus.startSlot;
    toMeasure = bonus.endMeasure;
    toSlot = bonus.endSlot;
    span = bonus.end - bonus.start + 1;
  }
  ui::CUiContext::ShowRect(kInfoRect, 1);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Beat turns slot 0 into 1.0 and slot 3 into 2.5.
  ScreenPrintf(kInfoX, kInfoY, edit::GetEditText(edit::kEditTextBonusInfoLine), fromMeasure + 1, Beat(fromSlot),
               toMeasure + 1, Beat(toSlot), Beats(span));
}

// Moves the cursor one slot, crossing into the next or previous measure at the edges, and returns
// true only if it moved. The new place is worked out in local variables first, so a refused move
// changes nothing and makes no sound.
bool CEditNoteMenu::HandleBonusCursor() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t last = edit->SlotsInMeasure(measure) - 1;
  int32_t nextMeasure = measure;
  int32_t nextSlot = slot;
  if (pad->IsRepeated(kPadLeft)) {
    // Keeps the end from going before the start; on the start slot itself LEFT does nothing, so a
    // range of one slot is the shortest.
    if (bonusStartChosen != 0 && measure == bonus.startMeasure && slot <= bonus.startSlot) return false;
    if (slot > 0) {
      --nextSlot;
    } else {
      // Measure 1 is the first the cursor may enter, in line with StepBonusMeasure.
      if (measure <= 1) return false;
      --nextMeasure;
      nextSlot = edit->SlotsInMeasure(nextMeasure) - 1;
    }
  } else if (pad->IsRepeated(kPadRight)) {
    if (slot < last) {
      ++nextSlot;
    } else {
      if (measure >= kLastMeasure) return false;
      ++nextMeasure;
      nextSlot = 0;
    }
  } else {
    return false;
  }
  if (nextMeasure != measure) edit->SetCursorMeasure(nextMeasure);
  slot = nextSlot;
  edit->SetCursorSlot(slot);
  PlaySound(2);
  // Within one measure only the cursor sprite has to move; the notes and locked slots are redrawn
  // only for a new measure.
  if (nextMeasure != measure) {
    RefreshMeasure();
    ShowLockedSlots();
  }
  PlaceSlotCursor();
  return true;
}

// Before a start is chosen, shows the stored range. After that, marks the slots of the current
// measure from the start to the cursor and makes them blink.
void CEditNoteMenu::ShowBonusMarks() {
  if (bonusStartChosen == 0) {
    ShowStoredBonusRange();
    return;
  }
  const int32_t measure = edit->GetCursorMeasure();
  // A measure step back into the start measure keeps the slot, which may lie before the start:
  // with start slot 5 and the cursor on 2, it is moved to 5.
  if (measure == bonus.startMeasure && slot < bonus.startSlot) {
    slot = bonus.startSlot;
    edit->SetCursorSlot(slot);
    PlaceSlotCursor();
  }
  if (blinkRising != 0) {
    blinkAlpha += kBlinkStep;
    if (blinkAlpha >= 255) {
      blinkAlpha = 255;
      blinkRising = 0;
    }
  } else {
    // From 255 the alpha reaches 0 in 11 calls, the last step being cut off at 0, and it climbs
    // back in another 11.
    blinkAlpha -= kBlinkStep;
    if (blinkAlpha <= 0) {
      blinkAlpha = 0;
      blinkRising = 1;
    }
  }
  // In a measure after the start measure the range covers everything from slot 0 up to the cursor.
  const int32_t from = measure == bonus.startMeasure ? bonus.startSlot : 0;
  const int32_t slots = edit->SlotsInMeasure(measure);
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t id = kSpanMarkSprites + i;
    // The loop visits all kSlots marks, so those left over from a longer measure or an earlier
    // cursor position get hidden.
    if (i >= slots || i < from || i > slot) {
      Sprites().SetVisible(kGroup, id, 0);
      continue;
    }
    const bool start = measure == bonus.startMeasure && i == bonus.startSlot;
    Sprites().SetFrame(kGroup, id, 0, start ? kBonusStartFrame : kSpanFrame);
    Sprites().SetColor(kGroup, id, 255, 255, 255, blinkAlpha);
    Sprites().SetVisible(kGroup, id, 1);
  }
}

// Runs the question over several calls: open the window, wait for CIRCLE or CROSS, then wait until
// it is hidden before deleting it. Only CIRCLE changes the range; CROSS just closes the window.
void CEditNoteMenu::UpdateBonusClear() {
  using ui::CUiContext;
  session->inputArmed = 0;
  const CPadState* pad = GetPadState();
  switch (windowStep) {
    case kClearAsk:
      CUiContext::CreateWindowAtOrigin(kClearWindow, kClearWidth, kClearHeight, 1, ui::kWindowPanelHints, 0, -1.0f,
                                       -1.0f);
      CUiContext::SetWindowButtonHints(kClearWindow, 1);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kClearWindow, 0)) {
        list->SetStyleFlag(1);
        list->AddItem(edit::GetEditText(edit::kEditTextBonusClear0), 0);
        list->AddItem(edit::GetEditText(edit::kEditTextBonusClear1), 1);
      }
      CUiContext::ShowWindow(kClearWindow);
      windowStep = kClearAnswer;
      break;
    case kClearAnswer:
      // Presses are ignored until the window reports that it is open.
      if (CUiContext::GetWindowState(kClearWindow) != ui::kWindowOpen || pad == nullptr) break;
      if (pad->IsPressed(kPadCircle)) {
        // Clears the page's copy together with the edit's range, so the two stay in agreement.
        bonus = BonusRange{};
        edit->SetBonusRange(-1, -1);
        PlaySound(3);
        CUiContext::HideWindow(kClearWindow);
        windowStep = kClearClosing;
      } else if (pad->IsPressed(kPadCross)) {
        PlaySound(4);
        CUiContext::HideWindow(kClearWindow);
        windowStep = kClearClosing;
      }
      break;
    case kClearClosing:
    default:
      // Hiding takes effect over time, so the window is deleted and the state changed only once it
      // reports hidden.
      if (CUiContext::GetWindowState(kClearWindow) != ui::kWindowHidden) break;
      CUiContext::DeleteWindow(kClearWindow);
      // Back to the top page, still in copy mode.
      state = kNoteMenuTop;
      // Lets the next question begin by creating its window again.
      windowStep = kClearAsk;
      break;
  }
  scrollList->Update(frameTime);
}
