// The note menu's record, its rules, its state machine and what every page
// shares: opening and closing, the measure's refresh, locked slots, the
// slot and measure cursors and the pending-cost preview.
#include "game/edit/menus/CEditNoteMenu.h"

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CNoteContainer.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr int32_t kSlots = CEditNoteMenu::kSlots;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// Slots lie 26 units apart, so cell 7 is at 136 + 182 = 318. Icons use the same spacing, one unit
// further left.
float CellX(int32_t i) { return 136.0f + 26.0f * static_cast<float>(i); }
float IconX(int32_t i) { return 135.0f + 26.0f * static_cast<float>(i); }

// The sprites the menu makes when it opens: (id, set slot, frame, anchor,
// x, y, depth, shown).
struct MenuSprite {
  int32_t id, setSlot, frame, anchor;
  float x, y, depth;
  bool shown;
};

void CreateMenuSprites() {
  using M = CEditNoteMenu;
  static constexpr MenuSprite kFixed[] = {
      {M::kPanelSprite, 3, 0, 1, 0.0f, 194.0f, 4.0f, true},
      {M::kLabelSprite, 3, 8, 1, 55.0f, 235.0f, 3.0f, true},
      {M::kSlotCursorSprite, 0, 44, 1, 134.0f, 230.0f, 2.0f, true},
      {M::kTargetMarkerSprite, 2, 8, 0, 0.0f, 0.0f, 20.0f, false},
      {M::kFlightArrowSprite, 2, 1, 0, 0.0f, 0.0f, 21.0f, false},
      {M::kPositionGridSprite, 2, 0, 1, 24.0f, 36.0f, 30.0f, false},
      {M::kArrangementLeftSprite, 0, 54, 1, 356.0f, 238.0f, 3.0f, false},
      {M::kArrangementRightSprite, 0, 54, 1, 445.0f, 238.0f, 3.0f, false},
      {M::kBarFrameSprite, 0, 34, 1, 135.0f, 231.0f, 3.0f, true},
  };
  for (const MenuSprite& s : kFixed) {
    Sprites().CreateSprite(kGroup, s.setSlot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
    Sprites().SetVisible(kGroup, s.id, s.shown ? 1 : 0);
  }
  // Both arrangement markers use frame 54 and differ only by being turned a quarter in opposite
  // directions.
  Sprites().SetRotation(kGroup, M::kArrangementLeftSprite, -90.0f);
  Sprites().SetRotation(kGroup, M::kArrangementRightSprite, 90.0f);
  // Sprites are made for all kSlots slots, whatever the length of the current measure. Each kind
  // takes a run of ids, so a slot's sprite is the base id plus its index.
  for (int32_t i = 0; i < kSlots; ++i) {
    Sprites().CreateSprite(kGroup, 0, M::kColourMarkSprites + i, 24, 1, CellX(i), 221.0f, 3.0f);
    Sprites().CreateSprite(kGroup, 0, M::kCellSprites + i, 25 + i, 1, CellX(i), 221.0f, 2.9f);
    Sprites().CreateSprite(kGroup, 0, M::kLockMarkSprites + i, 41, 1, IconX(i), 231.0f, 2.5f);
    Sprites().CreateSprite(kGroup, 1, M::kIconSprites + i, kNoteIconFrames[kNoteCircle], 1, IconX(i), 231.0f, 1.0f);
    Sprites().CreateSprite(kGroup, 0, M::kSpanMarkSprites + i, M::kSpanFrame, 1, IconX(i), 231.0f, 2.5f);
    const EditSlotColour& plain = kEditSlotColours[0];
    Sprites().SetColor(kGroup, M::kColourMarkSprites + i, plain.r, plain.g, plain.b, 255);
    // Marks and icons start hidden. RefreshMeasure and ShowLockedSlots show those the measure
    // needs.
    Sprites().SetVisible(kGroup, M::kLockMarkSprites + i, 0);
    Sprites().SetVisible(kGroup, M::kIconSprites + i, 0);
    Sprites().SetVisible(kGroup, M::kSpanMarkSprites + i, 0);
  }
}

}  // namespace

// --- Rules ------------------------------------------------------------------

bool CEditNoteMenu::HasNotesInMeasure(const CKruEditData& edit, int32_t measure) {
  // Measure 0 and below count as having no notes, without looking at the data.
  if (measure <= 0) return false;
  int32_t bonusStart = -1;
  int32_t bonusEnd = -1;
  edit.GetBonusRange(&bonusStart, &bonusEnd);
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t s = first; s < first + slots; ++s) {
    // The start of the bonus range counts as a note too. The other slots of the range do not,
    // unless they hold a note event.
    if (edit.GetEventList()->HasAnyInPlane(s, kEventNote) != 0 || s == bonusStart) return true;
  }
  return false;
}

// A slot outside the measure counts as locked, so callers need not test the range first. Inside
// it, the absolute slot decides.
bool CEditNoteMenu::IsLockedSlot(const CKruEditData& edit, int32_t measure, int32_t slotInMeasure) {
  if (slotInMeasure < 0 || slotInMeasure >= edit.SlotsInMeasure(measure)) return true;
  return edit.MeasureStartSlot(measure) + slotInMeasure < kFirstNoteSlot;
}

// Gives the count of locked slots at the front of the measure. If the first note slot lies 5 after
// the start of an 8-slot measure, 5 are locked. If it lies 12 after, all 8 are, and at or before
// the start none.
int32_t CEditNoteMenu::LockedSlotCount(const CKruEditData& edit, int32_t measure) {
  const int32_t slots = edit.SlotsInMeasure(measure);
  const int32_t below = kFirstNoteSlot - edit.MeasureStartSlot(measure);
  return below <= 0 ? 0 : below < slots ? below : slots;
}

// Counts the slots from this one up to the next note or the end of the last measure. From slot 10
// with the next note at 14 the run is 4. A note on the starting slot itself is not looked at, and
// the result is at least 1.
int32_t CEditNoteMenu::FreeRunFrom(const CKruEditData& edit, int32_t from) {
  const int32_t end = edit.MeasureStartSlot(kLastMeasure) + edit.SlotsInMeasure(kLastMeasure);
  const CKruEditEventList& events = *edit.GetEventList();
  int32_t next = from + 1;
  while (next < end && events.HasEvent(next, kEventNote) == 0) ++next;
  const int32_t run = next - from;
  return run >= 1 ? run : 1;
}

bool CEditNoteMenu::PasteNote(CKruEditData& edit, bool picked, int32_t pickedSpan) {
  if (!picked) return false;
  const int32_t measure = edit.GetCursorMeasure();
  const int32_t cursor = edit.GetCursorSlot();
  const int32_t at = edit.GetCursorAbsoluteSlot();
  // A slot inside a hold is refused unless a note starts on it, so a paste cannot land in the
  // middle of a held note.
  if (edit.IsInHold(measure, cursor) && edit.GetEventList()->HasEvent(at, kEventNote) == 0) return false;
  // The whole length of the picked note must fit before the next one. A span of 4 needs the next
  // note at least 4 slots on.
  if (FreeRunFrom(edit, at) < pickedSpan) return false;
  const bool pasted = PasteEventFromClipboard(edit.GetSubObject(), kEventNote, measure, cursor);
  // Puts the cursor back on the slot it had, whether or not the paste succeeded.
  edit.SetCursorSlot(cursor);
  return pasted;
}

// Works on a copy and writes it back only on success, so after false the caller's step is as it
// was. A hold span of 0 means that no hold is being drawn.
bool CEditNoteMenu::StepSlot(const CKruEditData& edit, int32_t direction, SlotStep* step) {
  SlotStep next = *step;
  if (direction < 0) {
    // A hold being drawn cannot shrink below 2 slots: a span of 3 steps back to 2, and a span of 2
    // refuses.
    if (next.holdSpan > 0 && next.holdSpan <= 2) return false;
    if (next.slot > 0) {
      --next.slot;
    } else {
      // Measure 1 is the first one the cursor may enter, so its slot 0 is the end of the way back.
      if (next.measure <= 1) return false;
      --next.measure;
      next.slot = edit.SlotsInMeasure(next.measure) - 1;
    }
    if (next.holdSpan > 0) --next.holdSpan;
  } else {
    if (next.slot < edit.SlotsInMeasure(next.measure) - 1) {
      ++next.slot;
    } else {
      if (next.measure >= kLastMeasure) return false;
      ++next.measure;
      next.slot = 0;
    }
    if (next.holdSpan > 0) {
      const int32_t at = edit.MeasureStartSlot(next.measure) + next.slot;
      // A growing hold may not reach the start of another note or pass kMaxHoldSpan. The slot
      // tested is the one stepped into, which may already lie in the next measure.
      if (edit.GetEventList()->HasEvent(at, kEventNote) != 0 || next.holdSpan >= kMaxHoldSpan) return false;
      ++next.holdSpan;
    }
  }
  *step = next;
  return true;
}

// --- Life ---------------------------------------------------------------------

void CEditNoteMenu::Init(CKruEditSession* owner, CKruEditData* editData, play::CPlayScene* scene) {
  // Only the pointers are kept here. The list, records and sprites are made by Open during the
  // first Update.
  session = owner;
  edit = editData;
  playScene = scene;
  state = kNoteMenuOpen;
}

// Returns 1 once the menu is finished, either closed normally or refused for lack of memory. Until
// then it returns 0 and must be called every frame.
int32_t CEditNoteMenu::Update(float frameTimeNow) {
  frameTime = frameTimeNow;
  // Kept so that the end of this call can tell whether a page moved the cursor, whichever page it
  // was.
  const int32_t measureBefore = edit->GetCursorMeasure();
  const int32_t slotBefore = edit->GetCursorSlot();
  switch (state) {
    case kNoteMenuOpen:
      // A fresh opening starts at the first choice, while a reopening skips this and keeps the
      // choice made before.
      topChoice = 0;
      [[fallthrough]];
    case kNoteMenuReopen:
      if (!Open()) {
        state = kNoteMenuWait;
        // The wait state now shows the no-memory message every frame until it is answered, and
        // then reports the menu as finished.
        openRefused = 1;
        return 0;
      }
      break;
    case kNoteMenuWait:
      if (openRefused != 0) {
        if (session->ShowMessage({edit::GetEditText(edit::kEditTextNoteNoMemory)}) == 0) return 0;
        openRefused = 0;
        state = kNoteMenuOpen;
        return 1;
      }
      break;
    case kNoteMenuTopOpen:
      OpenTopPage();
      break;
    case kNoteMenuTop:
      UpdateTopPage();
      break;
    case kNoteMenuPresetOpen:
      OpenPresetPage();
      break;
    case kNoteMenuPreset:
      UpdatePresetPage();
      break;
    case kNoteMenuEntryOpen:
      OpenEntryPage();
      break;
    case kNoteMenuEntry:
      UpdateEntryPage();
      break;
    case kNoteMenuPositionOpen:
      OpenPositionList();
      break;
    case kNoteMenuPosition:
      UpdatePositionList();
      break;
    case kNoteMenuPositionEdit:
      UpdatePositionEdit();
      break;
    case kNoteMenuAngleEdit:
      UpdateAngleEdit();
      break;
    case kNoteMenuArrangement:
      UpdateArrangement();
      break;
    case kNoteMenuRecordOpen:
      OpenRecordList();
      break;
    case kNoteMenuRecord:
      UpdateRecordList();
      break;
    case kNoteMenuRecordConfirm:
      UpdateRecordConfirm();
      break;
    case kNoteMenuBonusOpen:
      OpenBonusPage();
      break;
    case kNoteMenuBonus:
      UpdateBonusPage();
      break;
    case kNoteMenuBonusClear:
      UpdateBonusClear();
      break;
    case kNoteMenuClose:
      CloseStorage();
      // Storage is freed by now, so the state must go back to opening. The next Update then makes
      // everything again.
      state = kNoteMenuOpen;
      return 1;
    default:
      state = kNoteMenuTopOpen;
      break;
  }
  // A test play or recording started from the menu has closed it.
  if (state == kNoteMenuReopen) return 0;
  // Applying the events is needed only when the measure or slot changed. Two compares spare the
  // work in the other frames.
  if (edit->GetCursorMeasure() != measureBefore || edit->GetCursorSlot() != slotBefore) {
    session->ApplyEventsAtCursor(true, true, true, true, true, true);
  }
  DrawBar();
  return 0;
}

bool CEditNoteMenu::Open() {
  scrollList = CEditScrollList::Create();
  bool stored = scrollList != nullptr;
  for (NoteRecord*& record : notes) {
    // After one failure the remaining entries are set to null without asking the pool again, so no
    // entry is left with an old pointer when FreeStorage goes over the array.
    record = stored ? static_cast<NoteRecord*>(AllocateFromGamePool(sizeof(NoteRecord))) : nullptr;
    if (record == nullptr) {
      stored = false;
    } else {
      *record = NoteRecord{};
    }
  }
  if (!stored) {
    // The menu cannot work without its list and records: nothing kept.
    FreeStorage();
    PlaySound(5);
    return false;
  }
  // The note menu never shows measure 0.
  if (edit->GetCursorMeasure() < 1) edit->SetCursorMeasure(1);
  CreateMenuSprites();
  DrawMeasureBar(session, 1);
  // The menu keeps its own slot beside the edit data's cursor. It must be set before
  // RefreshMeasure, which moves that cursor and then puts it back to this value.
  slot = 0;
  edit->SetCursorSlot(0);
  holdActive = 0;
  RefreshMeasure();
  ui::CUiContext::FillRect(0, 0, 0, 0, 128, 0.0f, 171.0f, 320.0f, 20.0f, 5.0f);
  ui::CUiContext::ShowRect(0, 0);
  // The cost of one note is kept because PreviewRefund later shows the same amount as freed.
  noteCost = CKruEditEventList::KindLength(kEventNote);
  session->SetPendingCostUsed(noteCost);
  session->ShowNoticeBanner({51, 46, 89, 33, 23, 2, 11, 62});
  ReadBonusRange();
  bonusStartChosen = 0;
  bonusMode = 0;
  ShowLockedSlots();
  session->ApplyEventsAtCursor(true, true, true, true, true, true);
  state = kNoteMenuTopOpen;
  return true;
}

void CEditNoteMenu::FreeStorage() {
  // Open also calls this when it could not get everything, so the list may be null here.
  if (scrollList != nullptr) scrollList->Destroy(true);
  scrollList = nullptr;
  for (NoteRecord*& record : notes) {
    FreeToGamePool(record);
    record = nullptr;
  }
}

void CEditNoteMenu::CloseStorage() {
  // Deletes by the whole id range, so a new sprite of this menu needs an id between kFirstSprite
  // and kLastSprite to be removed with the rest.
  for (int32_t id = kFirstSprite; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
  FreeMeasureBar();
  session->HideHelpPanel();
  ui::CUiContext::RemoveRect(0);
  ui::CUiContext::RemoveRect(1);
  FreeStorage();
}

void CEditNoteMenu::ReadBonusRange() {
  edit->GetBonusRange(&bonus.start, &bonus.end);
  // -1 marks an end that is not set. A bonus with a start but no end yet keeps -1 in its end
  // measure and slot.
  bonus.startMeasure = bonus.startSlot = bonus.endMeasure = bonus.endSlot = -1;
  if (bonus.start >= 0) bonus.startMeasure = edit->SlotToMeasure(bonus.start, &bonus.startSlot);
  if (bonus.end >= 0) bonus.endMeasure = edit->SlotToMeasure(bonus.end, &bonus.endSlot);
}

// --- The bar ------------------------------------------------------------------

void CEditNoteMenu::RefreshMeasure() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  // Goes over all kSlots positions, not just the slots of this measure. Otherwise icons of a
  // longer measure would stay after stepping to a shorter one.
  for (int32_t j = 0; j < kSlots; ++j) {
    NoteRecord& record = *SetB(j);
    bool found = false;
    if (j < slots) {
      // The note is read at the edit cursor, so the cursor is walked through the measure. It goes
      // back to the menu's slot after the loop.
      edit->SetCursorSlot(j);
      record = NoteRecord{};
      found = edit->GetNoteAtCursor(&record.type, &record.x, &record.y, &record.angle, &record.holdLength);
    }
    hasNote[j] = found ? 1 : 0;
    // Bonus mode hides the icons, though hasNote is still recorded. The type test keeps the index
    // into kNoteIconFrames within its kNoteTypes entries.
    const bool iconShown = found && bonusMode == 0 && record.type >= 0 && record.type < kNoteTypes;
    if (iconShown) Sprites().SetFrame(kGroup, kIconSprites + j, 1, kNoteIconFrames[record.type]);
    Sprites().SetVisible(kGroup, kIconSprites + j, iconShown ? 1 : 0);
    // While a hold is drawn or bonus mode is on, the span marks show that instead, so they are
    // left alone here.
    if (holdActive != 0 || bonusMode != 0) continue;
    if (j < slots && edit->IsInHold(measure, j)) {
      // A copy's mark of another measure may have left its frame here.
      Sprites().SetFrame(kGroup, kSpanMarkSprites + j, 0, kSpanFrame);
      Sprites().SetColor(kGroup, kSpanMarkSprites + j, 255, 255, 255, 255);
    } else {
      Sprites().SetVisible(kGroup, kSpanMarkSprites + j, 0);
    }
  }
  edit->SetCursorSlot(slot);
}

void CEditNoteMenu::ShowLockedSlots() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  const int32_t locked = LockedSlotCount(*edit, measure);
  for (int32_t i = 0; i < kSlots; ++i) {
    // In a measure of 6 slots, positions 6 and 7 lose their cells and get lock marks. Bonus mode
    // drops the marks of the slots below the first note slot but keeps these.
    const bool past = i >= slots;
    Sprites().SetVisible(kGroup, kCellSprites + i, past ? 0 : 1);
    Sprites().SetVisible(kGroup, kLockMarkSprites + i, past || (bonusMode == 0 && i < locked) ? 1 : 0);
  }
}

void CEditNoteMenu::PlaceSlotCursor() {
  // Follows the menu's own slot, so slot must be up to date first. Slot 3 puts the cursor at 134 +
  // 78 = 212.
  Sprites().SetPosition(kGroup, kSlotCursorSprite, 134.0f + 26.0f * static_cast<float>(slot), 230.0f);
  Sprites().SetVisible(kGroup, kSlotCursorSprite, 1);
}

void CEditNoteMenu::SetSpanFrames(int32_t frame) {
  for (int32_t i = 0; i < kSlots; ++i) Sprites().SetFrame(kGroup, kSpanMarkSprites + i, 0, frame);
}

void CEditNoteMenu::ShowNoteIcons(bool on) {
  // Relies on the hasNote flags left by RefreshMeasure, which must have run for the measure now
  // shown.
  for (int32_t i = 0; i < kSlots; ++i) Sprites().SetVisible(kGroup, kIconSprites + i, on && hasNote[i] != 0 ? 1 : 0);
}

// Draws from the copy made by ReadBonusRange, so after a change to the stored range that copy must
// be read again first.
void CEditNoteMenu::ShowStoredBonusRange() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  const int32_t first = edit->MeasureStartSlot(measure);
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t at = first + i;
    const int32_t id = kSpanMarkSprites + i;
    // Without an end only the start slot is marked. In an 8-slot measure starting at slot 16, a
    // range from 20 to 25 marks positions 4 to 7, and position 4 gets the start frame. The next
    // measure then marks its first two.
    const bool inside =
        i < slots && bonus.start >= 0 && at >= bonus.start && (bonus.end < 0 ? at == bonus.start : at <= bonus.end);
    if (!inside) {
      Sprites().SetVisible(kGroup, id, 0);
      continue;
    }
    Sprites().SetFrame(kGroup, id, 0, at == bonus.start ? kBonusStartFrame : kSpanFrame);
    Sprites().SetColor(kGroup, id, 255, 255, 255, 255);
  }
}

void CEditNoteMenu::DrawBar() {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t slots = edit->SlotsInMeasure(measure);
  for (int32_t i = 0; i < kSlots; ++i) {
    // Positions past the end of the measure take the colour of flag 0, because there is no slot
    // there whose flag could be read.
    const EditSlotColour& c = SlotColour(i < slots ? edit->MeasureSlotFlag(measure, i) : 0);
    Sprites().SetColor(kGroup, kColourMarkSprites + i, c.r, c.g, c.b, 255);
  }
  // This compares state numbers as a range, so a state numbered between these two also gets the
  // compact layout. Keep that in mind when adding or reordering states.
  const bool compact = state >= kNoteMenuPositionOpen && state <= kNoteMenuArrangement;
  DrawMeasureNumber(session, -1, compact ? 1 : 0);
  if (compact) {
    DrawTimeDisplay(session, measure, edit->GetCursorSlot(), 1, 1, 375, 218);
    // The compact layout moves the panel down by 18 units, from 194 to 212, and the time display
    // goes to a matching place of its own.
    Sprites().SetPosition(kGroup, kPanelSprite, 0.0f, 212.0f);
  } else {
    DrawTimeDisplay(session, measure, edit->GetCursorSlot(), 1, 1, 268, 202);
    Sprites().SetPosition(kGroup, kPanelSprite, 0.0f, 194.0f);
  }
}

// --- Cursors -------------------------------------------------------------------

bool CEditNoteMenu::HandleSlotCursor() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  int32_t direction = 0;
  if (pad->IsRepeated(kPadLeft)) {
    direction = -1;
  } else if (pad->IsRepeated(kPadRight)) {
    direction = 1;
  }
  // Without a direction nothing is refreshed, so holding still costs no work. When both directions
  // repeat in one frame, left wins.
  if (direction == 0) return false;
  // The hold's length goes along only while one is drawn. Otherwise 0 tells StepSlot to apply no
  // hold limits.
  SlotStep step{edit->GetCursorMeasure(), slot, holdActive != 0 ? holdSpan : 0};
  // A refused step leaves cursor, span and marks alone, makes no sound and returns false.
  if (!StepSlot(*edit, direction, &step)) return false;
  const bool newMeasure = step.measure != edit->GetCursorMeasure();
  if (holdActive != 0) holdSpan = step.holdSpan;
  // The measure is set before the slot and both before the refresh, because RefreshMeasure reads
  // the cursor measure and restores the cursor to slot.
  if (newMeasure) edit->SetCursorMeasure(step.measure);
  slot = step.slot;
  edit->SetCursorSlot(slot);
  PlaySound(2);
  RefreshMeasure();
  if (newMeasure) ShowLockedSlots();
  PlaceSlotCursor();
  PreviewRefund();
  return true;
}

void CEditNoteMenu::PreviewRefund() {
  // On the top page the preview shows only in copy mode. In the other states it shows everywhere
  // but the position list.
  const bool previews = state == kNoteMenuTop ? copyMode != 0 : state != kNoteMenuPosition;
  if (!previews) {
    session->ClearCapacityPreview();
    return;
  }
  // A slot counts as covered when a hold runs over it or a note is on it. It then shows the cost
  // of one note as freed, otherwise 0.
  const bool covered = edit->IsInHold(edit->GetCursorMeasure(), slot) ||
                       edit->GetEventList()->HasEvent(edit->GetCursorAbsoluteSlot(), kEventNote) != 0;
  session->SetPendingCostFreed(covered ? noteCost : 0);
}

bool CEditNoteMenu::HandleMeasureStep() {
  if (playMenuPending != 0) return false;
  if (session->StepCursorMeasure(1, 1) == 0) return false;
  if (edit->GetCursorMeasure() < 1) edit->SetCursorMeasure(1);
  const int32_t last = edit->SlotsInMeasure(edit->GetCursorMeasure()) - 1;
  // The new measure may be shorter: from slot 7 a step into a 6-slot measure lands on slot 5.
  if (slot > last) slot = last;
  edit->SetCursorSlot(slot);
  if (holdActive != 0) {
    // RefreshMeasure leaves span marks alone during a hold, so those of the measure just left have
    // to be hidden here.
    for (int32_t i = 0; i < kSlots; ++i) Sprites().SetVisible(kGroup, kSpanMarkSprites + i, 0);
  }
  RefreshMeasure();
  ShowLockedSlots();
  presetShown = -1;
  PlaceSlotCursor();
  return true;
}

// --- Music and note targets -----------------------------------------------------

void CEditNoteMenu::ToggleMusic() {
  // A start still waiting counts as sounding, so a second press during the delay cancels it.
  const bool sounding = session->previewPlaying != 0 || session->deferredStart.pending != 0;
  // musicPlaying stays set when a preview ends by itself. Testing both makes the next press start
  // the music again instead of stopping silence.
  if (musicPlaying != 0 && sounding) {
    StopMusic();
    return;
  }
  session->PlayPreviewMusic(edit->GetCursorAbsoluteSlot(), 1, -1);
  musicPlaying = 1;
}

void CEditNoteMenu::StopMusic() {
  session->StopPreviewMusic();
  musicPlaying = 0;
}

void CEditNoteMenu::RemoveNoteTargets() {
  play::CNoteContainer& container = play::GetNoteContainer();
  // The container is reset only when it holds notes, so calling this with no targets shown changes
  // nothing.
  if (container.HasNotes()) container.Reset();
}
