// The slot colour marks' colours: every edit screen that shows a measure
// (the grid's measure numbers, the measure bar, the menus' slot strips)
// colours it by the first slot of the measure that carries a mark.
#pragma once

#include <cstdint>

class CKruEditData;

struct EditSlotColour {
  uint8_t r, g, b;
};
// Mark 0 (none) is the plain colour of plates and clocks.
inline constexpr EditSlotColour kEditSlotColours[] = {{69, 76, 85},   {255, 29, 74},  {29, 123, 255}, {255, 216, 29},
                                                      {255, 101, 25}, {255, 47, 199}, {0, 197, 42}};
inline constexpr int32_t kEditSlotColourCount = 7;
static_assert(sizeof(kEditSlotColours) / sizeof(kEditSlotColours[0]) == kEditSlotColourCount, "marks 0 to 6");

// The colour of mark n; a mark outside the table (a chart from outside)
// shows plain.
const EditSlotColour& SlotColour(int32_t mark);
// The first non-zero mark of the measure's eight slots, in slot order; 0
// when none.
int32_t FirstSlotColourMark(const CKruEditData& edit, int32_t measure);
