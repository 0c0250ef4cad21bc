/*
 * Checks, writes and prices a button preset for one measure. CanApplyPreset is the gate to pass
 * before ApplyPreset, which does not check space or holds itself. The two cost functions only
 * count slots and notes, so a preview can show them without writing.
 */
#include "game/edit/menus/EditNotePresetRules.h"

#include <algorithm>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditNoteMenu.h"

bool MeasureHasHold(const CKruEditData& edit, int32_t measure) {
  const int32_t slots = edit.SlotsInMeasure(measure);
  for (int32_t j = 0; j < slots; ++j) {
    if (edit.IsInHold(measure, j)) return true;
  }
  return false;
}

bool CanApplyPreset(const CKruEditData& edit, int32_t measure, int32_t noteCost) {
  // Space is asked for every slot, locked ones included, so this can demand more than
  // PresetCostUsed reports.
  return edit.GetFreeEventWords() >= edit.SlotsInMeasure(measure) * noteCost && !MeasureHasHold(edit, measure);
}

void ApplyPreset(CKruEditData& edit, int32_t measure, int32_t preset, NoteRecord records[8]) {
  if (preset < 1 || preset > kNotePresetCount) return;
  // Presets count from 1, so preset 1 takes the first entry after the arrangements.
  const EditMeasurePattern& pattern = GetMeasurePattern(kEditArrangementPatterns + preset - 1);
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = std::min(edit.SlotsInMeasure(measure), 8);
  // Locked slots lead the measure; their notes and their entries in `records` stay untouched.
  for (int32_t j = CEditNoteMenu::LockedSlotCount(edit, measure); j < slots; ++j) {
    records[j] = pattern[j];
    edit.PutNote(pattern[j].type, pattern[j].holdLength, first + j, pattern[j].x, pattern[j].y, pattern[j].angle);
  }
}

int32_t PresetCostUsed(const CKruEditData& edit, int32_t measure, int32_t noteCost) {
  return (edit.SlotsInMeasure(measure) - CEditNoteMenu::LockedSlotCount(edit, measure)) * noteCost;
}

int32_t PresetCostFreed(const CKruEditData& edit, int32_t measure, int32_t noteCost) {
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  int32_t notes = 0;
  for (int32_t j = 0; j < slots; ++j) notes += edit.GetEventList()->HasEvent(first + j, kEventNote) != 0 ? 1 : 0;
  return notes * noteCost;
}
