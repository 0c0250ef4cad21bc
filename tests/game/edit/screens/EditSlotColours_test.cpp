/*
 * Checks that a measure's colour mark is the first nonzero one among its eight slots, and that
 * out-of-range measures, slots and marks are tolerated.
 */
#include "game/edit/screens/EditSlotColours.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"

namespace {

TEST(EditSlotColours, AMeasureTakesItsFirstMarkedSlotsColour) {
  auto edit = std::make_unique<CKruEditData>();
  edit->SetMeasureSlotFlag(4, 3, 2);
  edit->SetMeasureSlotFlag(4, 6, 5);
  edit->SetMeasureSlotFlag(599, 7, 6);
  // Writes outside the 600 x 8 marks change nothing (and read 0).
  edit->SetMeasureSlotFlag(600, 0, 1);
  edit->SetMeasureSlotFlag(-1, 0, 1);
  edit->SetMeasureSlotFlag(5, 8, 1);
  // Measure 4 holds 2 in slot 3 and 5 in slot 6, so the lower slot gives 2.
  const struct { int32_t measure, mark; } cases[] = {{0, 0}, {4, 2}, {5, 0}, {599, 6}, {600, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(FirstSlotColourMark(*edit, c.measure), c.mark) << c.measure;
  EXPECT_EQ(edit->MeasureSlotFlag(4, 6), 5);
  EXPECT_EQ(edit->MeasureSlotFlag(5, 8), 0);
  EXPECT_EQ(edit->GetChart().measureFlags[5][7], 0);
  // In a flat layout, slot 8 of measure 5 would be this entry: 5 * 8 + 8 = 6 * 8.
  EXPECT_EQ(edit->GetChart().measureFlags[6][0], 0);

  EXPECT_EQ(SlotColour(1).r, 255);
  EXPECT_EQ(SlotColour(1).g, 29);
  EXPECT_EQ(SlotColour(6).g, 197);
  // A mark from outside beyond the table shows plain.
  EXPECT_EQ(SlotColour(7).r, 69);
  EXPECT_EQ(SlotColour(-3).b, 85);
}

}  // namespace
