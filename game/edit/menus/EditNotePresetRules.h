// The rules of the button preset page, apart from its sprites: a preset
// fills the unlocked slots of a measure with one of the ten button presets
// of the measure pattern table; painting repeats it measure by measure.
#pragma once

#include <cstdint>

#include "game/edit/menus/EditMeasurePatterns.h"

class CKruEditData;

// Presets 1 to 10 are table entries 32 to 41; 0 is "no preset".
inline constexpr int32_t kNotePresetCount = 10;

// Whether a hold note covers any slot of the measure.
bool MeasureHasHold(const CKruEditData& edit, int32_t measure);
// Whether a preset may be written into the measure: (slots in the measure)
// times the note cost are free and no hold note covers one of its slots.
bool CanApplyPreset(const CKruEditData& edit, int32_t measure, int32_t noteCost);
// Writes preset 1..10 into the measure's unlocked slots (from
// CEditNoteMenu::LockedSlotCount on); `records` (set A)
// receives the preset's record of every slot written. The edit data's
// cursor is left as it was.
void ApplyPreset(CKruEditData& edit, int32_t measure, int32_t preset, NoteRecord records[8]);

// The preview's pending cost and refund: (unlocked slots) times the note
// cost, and (notes now in the measure) times the note cost.
int32_t PresetCostUsed(const CKruEditData& edit, int32_t measure, int32_t noteCost);
int32_t PresetCostFreed(const CKruEditData& edit, int32_t measure, int32_t noteCost);
