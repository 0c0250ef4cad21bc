// The note entry page (states 7 and 8): face buttons put single, double
// and hold notes at the slot cursor; a hold's end is dragged along the bar
// with LEFT, RIGHT, L and R and set with its own button again; undo puts
// the measure back as the page found it.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditNoteEntryRules.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;
constexpr int32_t kItems = 5;
constexpr int32_t kItemTexts[kItems] = {edit::kEditTextEntrySingle, edit::kEditTextEntryDouble,
                                        edit::kEditTextEntryHold, edit::kEditTextEntryUndo, edit::kEditTextEntryDone};
constexpr int32_t kItemHelp[kItems] = {edit::kEditTextEntryHelpSingle, edit::kEditTextEntryHelpDouble,
                                       edit::kEditTextEntryHelpHold, edit::kEditTextEntryHelpUndo,
                                       edit::kEditTextEntryHelpDone};
// The face buttons in the order they are looked at.
constexpr int32_t kFaceButtons[4] = {kPadCircle, kPadCross, kPadTriangle, kPadSquare};

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* ItemHelp(int32_t item) { return edit::GetEditText(kItemHelp[item >= 0 && item < kItems ? item : 0]); }

}  // namespace

// Sets up the state the updates rely on: no hold running, the word cost of one note, and a backup
// of the cursor's measure for undo.
void CEditNoteMenu::OpenEntryPage() {
  ShowPagePath(edit::kEditTextEntryPage);
  scrollList->Clear();
  scrollList->SetEnabled(true);
  scrollList->SetCount(kItems);
  for (int32_t i = 0; i < kItems; ++i) scrollList->SetItemText(i, edit::GetEditText(kItemTexts[i]));
  scrollList->SetSelection(0);
  ShowLockedSlots();
  PlaceSlotCursor();
  entrySelection = 0;
  holdActive = 0;
  blinkAlpha = 255;
  blinkRising = 0;
  noteCost = CKruEditEventList::KindLength(kEventNote);
  session->SetPendingCostUsed(noteCost);
  session->ShowNoticeBanner({51, 46, 89, 78, 55});
  BackUpEntryMeasure();
  session->ShowHelpPanel(ItemHelp(0));
  StopMusic();
  edit->SetCursorSlot(slot);
  state = kNoteMenuEntry;
}

// Runs one frame in a fixed order: list, measure step, slot cursor, then at most one face button.
// While a hold is dragged the list gets no input, so the selection stays on the hold item and the
// closing press reaches FinishEntryHold.
void CEditNoteMenu::UpdateEntryPage() {
  if (holdActive == 0 && scrollList->HandleInput() != 0) {
    session->ShowHelpPanel(ItemHelp(scrollList->GetSelection()));
  }
  // Both are read before the cursor moves: the measure shows whether a new backup is due, the
  // absolute slot tells MoveHoldEndByMeasure which way the end went.
  const int32_t measureBefore = edit->GetCursorMeasure();
  const int32_t endBefore = edit->GetCursorAbsoluteSlot();
  if (HandleMeasureStep() && holdActive != 0) MoveHoldEndByMeasure(endBefore);
  HandleSlotCursor();
  // Undo reaches back only to the moment the cursor came to this measure. A hold's end may cross
  // measures without a new backup, so the start measure's backup is still there when
  // FinishEntryHold returns to it.
  if (edit->GetCursorMeasure() != measureBefore && holdActive == 0) BackUpEntryMeasure();
  if (holdActive != 0) DrawHoldLine();
  entrySelection = scrollList->GetSelection();
  const CPadState* pad = GetPadState();
  if (pad != nullptr) {
    bool pressed = false;
    for (int32_t button : kFaceButtons) {
      if (!pad->IsPressed(button)) continue;
      HandleEntryButton(button);
      pressed = true;
      break;
    }
    // START leaves like the done item, but not during a hold, whose start is in the chart with
    // length 0 until it is finished.
    if (!pressed && holdActive == 0 && pad->IsPressed(kPadStart)) {
      PlaySound(3);
      state = kNoteMenuTopOpen;
    }
  }
  // Tested again because the button handled above may have begun or finished a hold in this frame.
  if (holdActive != 0) BlinkHoldSpan();
  scrollList->Update(frameTime);
}

void CEditNoteMenu::BackUpEntryMeasure() {
  NoteRecord saved[kSlots];
  ReadMeasureNotes(*edit, edit->GetCursorMeasure(), saved, restoreFlags);
  for (int32_t i = 0; i < kSlots; ++i) *SetD(i) = saved[i];
}

// Undo and done answer to any face button; on the other items the button picks the note type. Undo
// rewrites only the cursor's measure, so changes in measures left earlier stay.
void CEditNoteMenu::HandleEntryButton(int32_t button) {
  const int32_t item = entrySelection;
  if (item == kEntryUndo) {
    NoteRecord saved[kSlots];
    for (int32_t i = 0; i < kSlots; ++i) saved[i] = *SetD(i);
    RestoreMeasureNotes(*edit, edit->GetCursorMeasure(), saved, restoreFlags);
    PlaySound(3);
    state = kNoteMenuTopOpen;
    return;
  }
  if (item == kEntryDone) {
    PlaySound(3);
    state = kNoteMenuTopOpen;
    return;
  }
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t at = edit->GetCursorAbsoluteSlot();
  const bool noteHere = edit->GetEventList()->HasEvent(at, kEventNote) != 0;
  // A slot inside a hold takes no press unless a note event sits on it, as on the hold's first
  // slot.
  if (edit->IsInHold(measure, slot) && !noteHere) return;
  if (IsLockedSlot(*edit, measure, slot)) return;
  const int32_t type = EntryNoteType(item, button);
  if (type < 0) return;
  if (item != kEntryHold) {
    // Must come before the write: the marks are found from the old note's length, which
    // PutEntryNote removes or sets to 0.
    HideCoveredSpanMarks();
    const EntryResult result = PutEntryNote(*edit, type, noteCost);
    if (result == EntryResult::kRefused) {
      PlaySound(5);
      return;
    }
    if (result == EntryResult::kRemoved) {
      Sprites().SetVisible(kGroup, kIconSprites + slot, 0);
      hasNote[slot] = 0;
      return;
    }
    Sprites().SetFrame(kGroup, kIconSprites + slot, 1, kNoteIconFrames[type]);
    Sprites().SetVisible(kGroup, kIconSprites + slot, 1);
    hasNote[slot] = 1;
    return;
  }
  // The second press must be the button that began the hold: after CROSS (type 10), CIRCLE gives 9
  // and is ignored.
  if (holdActive != 0) {
    if (type == holdType) FinishEntryHold();
    return;
  }
  if (!CanBeginHold(*edit, at)) return;
  BeginEntryHold(type);
}

// Clears only marks on the visible bar. A hold of length 3 at slot 6 covers slots 6 to 9, but the
// loop ends after slot 7.
void CEditNoteMenu::HideCoveredSpanMarks() {
  NoteRecord note{};
  if (!edit->GetNoteAtCursor(&note.type, &note.x, &note.y, &note.angle, &note.holdLength)) return;
  for (int32_t i = slot; i <= slot + note.holdLength && i < kSlots; ++i) {
    Sprites().SetVisible(kGroup, kSpanMarkSprites + i, 0);
  }
}

// BeginHoldNote fills set C's record of the start slot, and FinishEntryHold reads it back, so that
// record must stay unchanged while the end is dragged.
void CEditNoteMenu::BeginEntryHold(int32_t type) {
  HideCoveredSpanMarks();
  const EntryResult result = BeginHoldNote(*edit, type, noteCost, SetC(slot));
  if (result == EntryResult::kRefused) {
    PlaySound(5);
    return;
  }
  if (result == EntryResult::kRemoved) {
    Sprites().SetVisible(kGroup, kIconSprites + slot, 0);
    RefreshMeasure();
    return;
  }
  holdType = type;
  holdSpan = kHoldSpanMin;
  holdStartMeasure = edit->GetCursorMeasure();
  holdStartSlot = slot;
  RefreshMeasure();
  Sprites().SetFrame(kGroup, kIconSprites + slot, 1, kNoteIconFrames[type]);
  Sprites().SetVisible(kGroup, kIconSprites + slot, 1);
  Sprites().SetColor(kGroup, kSpanMarkSprites + slot, 255, 255, 255, 255);
  // One slot on; at the measure's end onto the next measure's slot 0.
  SlotStep step{edit->GetCursorMeasure(), slot, 0};
  StepSlot(*edit, 1, &step);
  if (step.measure != edit->GetCursorMeasure()) {
    edit->SetCursorMeasure(step.measure);
    slot = step.slot;
    RefreshMeasure();
    ShowLockedSlots();
  }
  slot = step.slot;
  edit->SetCursorSlot(slot);
  Sprites().SetColor(kGroup, kSpanMarkSprites + slot, 255, 255, 255, 255);
  PlaceSlotCursor();
  ui::CUiContext::ShowRect(0, 1);
  blinkAlpha = 255;
  blinkRising = 0;
  holdActive = 1;
}

// The cursor may stand in a later measure by now, so it returns to the start before the hold is
// written. The length comes from holdSpan, not from the cursor.
void CEditNoteMenu::FinishEntryHold() {
  const int32_t start = edit->MeasureStartSlot(holdStartMeasure) + holdStartSlot;
  edit->SetCursorMeasure(holdStartMeasure);
  slot = holdStartSlot;
  edit->SetCursorSlot(slot);
  PlaceSlotCursor();
  FinishHoldNote(*edit, holdType, start, holdSpan, *SetC(holdStartSlot));
  holdActive = 0;
  RefreshMeasure();
  ShowLockedSlots();
  ui::CUiContext::ShowRect(0, 0);
}

// The cursor has already stepped when this runs, so its slot is only the wished end. The rules may
// stop the hold elsewhere, even in another measure, and the cursor is then moved to the end they
// allow.
void CEditNoteMenu::MoveHoldEndByMeasure(int32_t endBefore) {
  const int32_t start = edit->MeasureStartSlot(holdStartMeasure) + holdStartSlot;
  const int32_t target = edit->GetCursorAbsoluteSlot();
  const int32_t end =
      target > endBefore ? HoldEndForward(*edit, start, target) : HoldEndBack(*edit, start, endBefore, target);
  int32_t endSlot = 0;
  const int32_t endMeasure = edit->SlotToMeasure(end, &endSlot);
  if (endMeasure != edit->GetCursorMeasure()) edit->SetCursorMeasure(endMeasure);
  slot = endSlot;
  edit->SetCursorSlot(slot);
  // Both ends count: start 10 and end 17 give a span of 8.
  holdSpan = end - start + 1;
  RefreshMeasure();
  ShowLockedSlots();
  PlaceSlotCursor();
}

void CEditNoteMenu::DrawHoldLine() {
  ui::CUiContext::ShowRect(0, 1);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Measures are counted from 1 and two slots make one unit: slot 0 gives 1.0, slot 3 gives 2.5,
  // and a span of 5 gives 2.5.
  ScreenPrintf(5, 175, edit::GetEditText(edit::kEditTextEntryHoldLine), holdStartMeasure + 1,
               static_cast<double>(holdStartSlot + 2) / 2.0, edit->GetCursorMeasure() + 1,
               static_cast<double>(slot + 2) / 2.0, static_cast<double>(holdSpan) / 2.0);
}

// Takes the cursor slot as the hold's end. If the hold began in an earlier measure and the cursor
// is at slot 2, marks 0 to 2 blink here.
void CEditNoteMenu::BlinkHoldSpan() {
  StepBlink(&blinkAlpha, &blinkRising);
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  const int32_t from = measure == holdStartMeasure ? holdStartSlot : 0;
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t id = kSpanMarkSprites + i;
    if (i >= from && i <= slot) {
      Sprites().SetColor(kGroup, id, 255, 255, 255, blinkAlpha);
    } else if (i < slots && edit->IsInHold(measure, i)) {
      // Other hold notes keep their marks.
      Sprites().SetColor(kGroup, id, 255, 255, 255, 255);
    } else {
      Sprites().SetVisible(kGroup, id, 0);
    }
  }
}
