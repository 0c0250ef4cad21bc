// The span pages' rules as tables: slots stepped on through measures of
// every signature, the span's slot and measure steps against the maximum
// span (R from a 4/4 measure's last slot into a 2/4 measure), and the value
// line in its four widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditSpanPage.h"
#include "tests/game/edit/EditTextsFixture.h"

namespace {

// Measure 0 4/4 (slots 0-7), 1 2/4 (8-11), 2 3/4 (12-17), 3 1/4 (18-19),
// 4/4 from measure 4 (20-27, ...).
void UseMixedSignatures(CKruEditData& edit) {
  edit.ClearTempos();
  edit.SetTempo(0, 120);
  edit.ClearTimeSignatures();
  edit.SetTimeSignature(0, 3);
  edit.SetTimeSignature(1, 1);
  edit.SetTimeSignature(2, 2);
  edit.SetTimeSignature(3, 0);
  edit.SetTimeSignature(4, 3);
}

TEST(EditSpanPageRules, AdvanceSlotsCrossesMeasuresOfEverySignature) {
  CKruEditData edit;
  UseMixedSignatures(edit);
  struct Case {
    int32_t count, measure, slot;
    int32_t wantMeasure, wantSlot;
  };
  const Case cases[] = {
      {0, 0, 5, 0, 5},  {1, 0, 6, 0, 7},     {1, 0, 7, 1, 0},     {8, 0, 0, 1, 0}, {1, 1, 3, 2, 0},
      {4, 1, 2, 2, 2},  {1, 2, 5, 3, 0},     {1, 3, 1, 4, 0},     {2, 3, 0, 4, 0}, {11, 0, 7, 3, 0},
      {-3, 2, 4, 2, 4}, {1, 599, 7, 600, 0}, {9, 599, 0, 600, 0},
  };
  for (const Case& c : cases) {
    int32_t measure = -1, slot = -1;
    CEditCharaMenu::AdvanceSlots(edit, c.count, c.measure, c.slot, &measure, &slot);
    EXPECT_EQ(measure, c.wantMeasure) << c.count << " from " << c.measure << ":" << c.slot;
    EXPECT_EQ(slot, c.wantSlot) << c.count << " from " << c.measure << ":" << c.slot;
  }
}

TEST(EditSpanPageRules, SpanEndsOnItsLastSlotAndZeroAndOneEndOnTheStart) {
  const struct { int32_t start, span, want; } cases[] = {{6, 0, 6}, {6, 1, 6}, {6, 2, 7}, {6, 8, 13}};
  for (const auto& c : cases) EXPECT_EQ(SpanEndSlot(c.start, c.span), c.want) << c.start << " " << c.span;
}

TEST(EditSpanPageRules, StepsMoveTheSpanBySlotsAndMeasuresWithinTheMaximum) {
  CKruEditData edit;
  UseMixedSignatures(edit);
  struct Case {
    const char* what;
    int32_t start, span, maxSpan, key;
    int32_t want;
  };
  const Case cases[] = {
      {"RIGHT", 2, 3, 10, kSpanSlotOn, 4},
      {"RIGHT at the maximum", 2, 10, 10, kSpanSlotOn, 10},
      {"LEFT", 2, 3, 10, kSpanSlotBack, 2},
      {"LEFT at 0", 2, 0, 10, kSpanSlotBack, 0},
      // The end on slot 7 of the 4/4 measure: R takes it to slot 3 (the
      // last) of the 2/4 measure, then to slot 3 of the 3/4 measure.
      {"R from 4/4 slot 7 into 2/4", 0, 8, 100, kSpanMeasureOn, 12},
      {"R on from 2/4 slot 3 into 3/4", 0, 12, 100, kSpanMeasureOn, 16},
      {"R from 3/4 slot 5 into 1/4", 12, 6, 100, kSpanMeasureOn, 8},
      {"R from 1/4 slot 1 into 4/4", 18, 2, 100, kSpanMeasureOn, 4},
      {"R from a span of 0", 6, 0, 100, kSpanMeasureOn, 6},
      {"R cut to the maximum", 4, 1, 6, kSpanMeasureOn, 6},
      {"R with the end in the maximum's measure", 0, 2, 7, kSpanMeasureOn, 2},
      {"R past the last measure", 4787, 1, 100, kSpanMeasureOn, 1},
      {"L into a shorter measure", 2, 10, 100, kSpanMeasureBack, 2},
      {"L before the start gives 0", 6, 6, 100, kSpanMeasureBack, 0},
      {"L with the end in the start's measure", 2, 4, 100, kSpanMeasureBack, 4},
      {"no key", 2, 4, 100, kSpanNoKey, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(StepSpan(edit, c.start, c.span, c.maxSpan, c.key), c.want) << c.what;
}

TEST(EditSpanPageRules, REndsOnTheSameColumnTwoMeasuresOnInFourFour) {
  // A span of 5 from slot 6 of an 8-slot measure followed by a 4-slot one
  // ends on slot 2 of it; R takes the end to slot 2 of the measure after.
  CKruEditData edit;
  edit.ClearTimeSignatures();
  edit.SetTimeSignature(0, 3);
  edit.SetTimeSignature(1, 1);
  edit.SetTimeSignature(2, 3);
  const int32_t start = 6;
  int32_t slot = -1;
  EXPECT_EQ(edit.SlotToMeasure(SpanEndSlot(start, 5), &slot), 1);
  EXPECT_EQ(slot, 2);
  const int32_t span = StepSpan(edit, start, 5, 100, kSpanMeasureOn);
  EXPECT_EQ(edit.SlotToMeasure(SpanEndSlot(start, span), &slot), 2);
  EXPECT_EQ(slot, 2);
}

TEST(EditSpanPageRules, TheValueLineKeepsItsLengthInOneColumnForEveryWidth) {
  LoadDataProgramTexts();
  CKruEditData edit;
  edit.ClearTimeSignatures();
  edit.SetTimeSignature(0, 3);
  struct Case {
    int32_t measure, slot, span;
    int32_t variant;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, 0, 0, "From  1:1.0 to  1:1.0 length   0.0"},    {0, 0, 1, 0, "From  1:1.0 to  1:1.0 length   0.5"},
      {0, 1, 19, 0, "From  1:1.5 to  3:2.5 length   9.5"},   {2, 6, 20, 1, "From  3:4.0 to  6:1.5 length  10.0"},
      {0, 0, 199, 1, "From  1:1.0 to 25:4.0 length  99.5"},  {0, 0, 200, 2, "From  1:1.0 to 25:4.5 length 100.0"},
      {0, 0, 1999, 2, "From  1:1.0 to250:4.0 length 999.5"}, {0, 0, 2000, 3, "From  1:1.0 to250:4.5 length1000.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueLineVariant(c.span), c.variant) << c.span;
    char line[64] = {};
    FormatValueLine(edit, c.measure, c.slot, c.span, line, sizeof(line));
    EXPECT_EQ(std::string(line), c.want) << c.span;
  }
}

}  // namespace
