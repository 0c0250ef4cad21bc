/*
 * Checks the measure pattern table by looking up chosen notes by entry and slot, sweeping every
 * entry for angles in range, and asking for entries outside the table.
 */
#include "game/edit/menus/EditMeasurePatterns.h"

#include <gtest/gtest.h>

namespace {

// Entries 28 and 31 show both mirrors at slot 4: x 372 becomes 480 - 372 = 108, y 48 becomes 240 -
// 48 = 192, and angle -160 turns by 180 to 20.
TEST(EditMeasurePatterns, ArrangementsComeInFourMirroredFormsWithTheirTypes) {
  const struct {
    int32_t entry, slot;
    NoteRecord note;
  } cases[] = {
      {0, 0, {1, 324, 48, 170, 0}},
      {0, 7, {0, 156, 48, 170, 0}},
      {3, 0, {1, 156, 192, -10, 0}},
      {3, 3, {2, 228, 192, -10, 0}},  // group 0, both mirrors
      {1, 0, {1, 156, 48, -170, 0}},  // left to right
      {6, 0, {1, 300, 204, -80, 0}},  // 180 - (-100), brought into range
      {5, 1, {1, 180, 60, 95, 0}},
      {15, 7, {0, 276, 40, 125, 0}},
      {28, 4, {3, 372, 48, -160, 0}},
      {31, 4, {3, 108, 192, 20, 0}},
      // The button presets at the default positions.
      {32, 0, {1, 156, 48, -170, 0}},
      {35, 3, {0, 228, 48, -170, 0}},
      {40, 2, {3, 204, 48, -170, 0}},
      {41, 7, {4, 324, 48, -170, 0}},
  };
  for (const auto& c : cases) {
    const NoteRecord& n = GetMeasurePattern(c.entry)[c.slot];
    EXPECT_EQ(n.type, c.note.type) << c.entry << "/" << c.slot;
    EXPECT_FLOAT_EQ(n.x, c.note.x) << c.entry << "/" << c.slot;
    EXPECT_FLOAT_EQ(n.y, c.note.y) << c.entry << "/" << c.slot;
    EXPECT_FLOAT_EQ(n.angle, c.note.angle) << c.entry << "/" << c.slot;
    EXPECT_EQ(n.holdLength, 0);
  }
  for (const auto& entry : kEditMeasurePatterns) {
    for (const NoteRecord& n : entry) {
      EXPECT_GE(n.angle, -180.0f);
      EXPECT_LE(n.angle, 180.0f);
    }
  }
  // Outside the table: entry 0.
  EXPECT_EQ(&GetMeasurePattern(42), &GetMeasurePattern(0));
  // Comparing addresses proves the fallback is entry 0 itself, not a copy with equal notes.
  EXPECT_EQ(&GetMeasurePattern(-1), &GetMeasurePattern(0));
}

}  // namespace
