// The measure pattern table: 42 entries of eight notes, one per slot of a
// measure. Entries 0 to 31 are the eight note arrangements in four forms
// each (4g the base form, 4g + 1 mirrored left to right, 4g + 2 top to
// bottom, 4g + 3 both); entries 32 to 41 the ten button presets at the
// default positions. The note menu and the note pattern page read it.
#pragma once

#include <array>
#include <cstdint>

// One note: type, screen position (pixels), flight angle (degrees, -180 to
// 180) and hold length (always 0 here).
struct NoteRecord {
  int32_t type;
  float x;
  float y;
  float angle;
  int32_t holdLength;
};
static_assert(sizeof(NoteRecord) == 20, "five words");

inline constexpr int32_t kEditMeasurePatternCount = 42;
inline constexpr int32_t kEditArrangementPatterns = 32;
using EditMeasurePattern = NoteRecord[8];

extern const std::array<EditMeasurePattern, kEditMeasurePatternCount> kEditMeasurePatterns;

// Entry `index`; entry 0 for an index outside the table.
const EditMeasurePattern& GetMeasurePattern(int32_t index);
