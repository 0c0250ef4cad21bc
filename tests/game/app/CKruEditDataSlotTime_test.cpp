// Measures, slots and seconds under tempo and time-signature changes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/EditSlotTimes.h"

namespace {

class SlotTimeTest : public ::testing::Test {
 protected:
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(SlotTimeTest, TheDefaultsGiveQuarterSecondSlotsAndEightSlotMeasures) {
  EXPECT_EQ(edit->SlotsInMeasure(0), 8);
  EXPECT_EQ(edit->SlotSeconds(0), 0.25f);
  EXPECT_EQ(edit->MeasureSeconds(0), 2.0f);
  EXPECT_EQ(edit->MeasureStartSlot(3), 24);
  EXPECT_EQ(edit->MeasureStartSlot(0), 0);
  EXPECT_EQ(edit->MeasureStartSlot(-4), 0);
  EXPECT_EQ(edit->SlotToSeconds(10), 2.5f);
  EXPECT_EQ(edit->SlotToSeconds(0), 0.0f);
  EXPECT_EQ(edit->SlotToSeconds(-3), 0.0f);
  EXPECT_EQ(edit->SlotSpanSeconds(8, 4), 1.0f);
}

TEST_F(SlotTimeTest, SecondsFallInTheSlotTheyEnd) {
  const struct {
    float seconds;
    int32_t measure, within, slot;
  } cases[] = {
      {2.5f, 1, 1, 9},  // on a boundary: the earlier slot
      {2.51f, 1, 2, 10}, {0.0f, 0, 0, 0},  {-1.0f, 0, 0, 0},        {0.01f, 0, 0, 0},
      {0.25f, 0, 0, 0},  {0.26f, 0, 1, 1}, {1199.9f, 599, 7, 4799}, {5000.0f, 600, 8, 4800},  // past the last measure
  };
  for (const auto& c : cases) {
    int32_t measure = -9, within = -9, slot = -9;
    edit->SecondsToSlot(c.seconds, &measure, &within, &slot);
    EXPECT_EQ(measure, c.measure) << c.seconds;
    EXPECT_EQ(within, c.within) << c.seconds;
    EXPECT_EQ(slot, c.slot) << c.seconds;
  }
}

TEST_F(SlotTimeTest, ATempoChangeSlowsTheSlotsFromItsMeasure) {
  edit->SetTempo(2, 60);
  EXPECT_EQ(edit->SlotToSeconds(16), 4.0f);
  EXPECT_EQ(edit->SlotToSeconds(17), 4.5f);
  int32_t slot = 0;
  edit->SecondsToSlot(4.2f, nullptr, nullptr, &slot);
  EXPECT_EQ(slot, 16);
}

TEST_F(SlotTimeTest, ASignatureChangeShortensTheMeasuresFromIt) {
  edit->SetTimeSignature(4, 2);  // 3/4
  EXPECT_EQ(edit->MeasureStartSlot(4), 32);
  EXPECT_EQ(edit->MeasureStartSlot(5), 38);
  EXPECT_EQ(edit->SlotsInMeasure(4), 6);
  int32_t within = -1;
  EXPECT_EQ(edit->SlotToMeasure(37, &within), 4);
  EXPECT_EQ(within, 5);
  EXPECT_EQ(edit->SlotToMeasure(38, &within), 5);
  EXPECT_EQ(within, 0);
  // An index out of range reads as 4/4.
  edit->SetTimeSignature(4, 9);
  EXPECT_EQ(edit->SlotsInMeasure(4), 8);
  EXPECT_EQ(edit->MeasureStartSlot(5), 40);
}

TEST_F(SlotTimeTest, SettingAChangeDropsTheLaterOnes) {
  edit->SetTempo(3, 90);
  edit->SetTempo(8, 150);
  edit->SetTempo(1, 100);
  const int32_t* tempos = edit->GetChart().tempos;
  EXPECT_EQ(tempos[0], 0);
  EXPECT_EQ(tempos[1], 1);
  EXPECT_EQ(tempos[2], -1);
  EXPECT_EQ(tempos[602], -1);
  EXPECT_EQ(edit->TempoAt(9), 100);
  // A change at a measure already listed replaces it.
  edit->SetTempo(1, 80);
  EXPECT_EQ(tempos[1], 1);
  EXPECT_EQ(tempos[601], 80);
}

TEST_F(SlotTimeTest, AnEmptiedTempoListMakesEverySlotInstant) {
  edit->ClearTempos();
  EXPECT_EQ(edit->TempoAt(0), 0);
  EXPECT_EQ(edit->SlotSeconds(0), 0.0f);
  EXPECT_EQ(edit->SlotToSeconds(100), 0.0f);
  int32_t measure = 0;
  edit->SecondsToSlot(1.0f, &measure, nullptr, nullptr);
  EXPECT_EQ(measure, 600);
}

TEST_F(SlotTimeTest, SlotsPastTheLastMeasureGiveMeasure600AndSlotZero) {
  const int32_t total = edit->MeasureStartSlot(600);
  EXPECT_EQ(total, 4800);
  int32_t within = -7;
  EXPECT_EQ(edit->SlotToMeasure(total, &within), 600);
  EXPECT_EQ(within, 0);
  EXPECT_EQ(edit->SlotToMeasure(total - 1, &within), 599);
  EXPECT_EQ(within, 7);
  // Far past the end: still bounded, slots as long as measure 599's.
  EXPECT_EQ(edit->SlotToSeconds(4800 + 4), 1200.0f + 1.0f);
}

}  // namespace

namespace {

// Values typed from the song maps: tempo and signature at a measure.
TEST_F(SlotTimeTest, ASongsTempoMapReplacesTheLists) {
  const struct {
    int32_t song, measure, bpm, signature;
  } cases[] = {
      {0, 0, 165, 3},   {0, 10, 110, 3},  {0, 108, 101, 3},  {1, 50, 170, 3},   {7, 9, 80, 1},
      {7, 62, 67, 3},   {14, 24, 145, 3}, {16, 139, 150, 1}, {16, 148, 150, 3}, {21, 39, 200, 2},
      {21, 83, 200, 3}, {35, 69, 140, 2}, {52, 50, 119, 3},  {53, 0, 88, 3},    {55, 9, 155, 3},
  };
  for (const auto& c : cases) {
    edit->ApplySongTempoMap(c.song);
    EXPECT_EQ(edit->TempoAt(c.measure), c.bpm) << c.song << " " << c.measure;
    EXPECT_EQ(edit->TimeSignatureAt(c.measure), c.signature) << c.song << " " << c.measure;
  }
  // Not a game song: the lists stay.
  edit->ApplySongTempoMap(56);
  edit->ApplySongTempoMap(-1);
  EXPECT_EQ(edit->TempoAt(0), 155);
}

}  // namespace

namespace {

// The table of slot times gives what SlotToSeconds gives, to the bit, for
// song maps, hand-made changes and an emptied tempo list; before slot 0,
// in every measure and past the last one.
TEST_F(SlotTimeTest, TheSlotTimeTableGivesTheSameSeconds) {
  const auto expectSame = [this] {
    const EditSlotTimes times(*edit);
    for (int32_t slot = -3; slot < 4900; slot += 3) ASSERT_EQ(times.SecondsAt(slot), edit->SlotToSeconds(slot)) << slot;
    for (const int32_t slot : {4791, 4792, 4799, 4800, 100000, INT32_MAX})
      ASSERT_EQ(times.SecondsAt(slot), edit->SlotToSeconds(slot)) << slot;
  };
  for (const int32_t song : {0, 7, 16, 21}) {
    SCOPED_TRACE(song);
    edit->ApplySongTempoMap(song);
    expectSame();
  }
  edit->SetTempo(3, 61);
  edit->SetTimeSignature(5, 0);
  edit->SetTimeSignature(9, 2);
  expectSame();
  edit->ClearTempos();
  expectSame();
}

}  // namespace

namespace {

// The signature index of a measure of 4, 6 or 8 slots.
int32_t SignatureOf(int32_t slots) { return slots / 2 - 1; }

}  // namespace

// A span's end one measure on or back keeps its column, or takes the other
// measure's last slot when that is shorter: the growth and shrink tables of
// the span editors for 4-, 6- and 8-slot measures, and 2-slot measures by
// the same rule.
TEST_F(SlotTimeTest, AStepByMeasureKeepsTheColumnOrTakesTheLastSlot) {
  const struct {
    int32_t from, to;  // slot counts of measures 1 and 2
    int32_t column;    // the end's slot within measure 1
    int32_t grows;     // slots the span grows by going on from measure 1
  } forward[] = {
      {4, 4, 3, 4}, {4, 8, 0, 4}, {6, 4, 5, 4}, {6, 4, 4, 5}, {6, 4, 3, 6}, {6, 6, 5, 6}, {6, 8, 2, 6},
      {8, 4, 7, 4}, {8, 4, 6, 5}, {8, 4, 5, 6}, {8, 4, 4, 7}, {8, 4, 3, 8}, {8, 6, 7, 6}, {8, 6, 6, 7},
      {8, 6, 5, 8}, {8, 8, 7, 8}, {2, 8, 1, 2}, {8, 2, 7, 2}, {8, 2, 1, 8},
  };
  for (const auto& c : forward) {
    edit->SetTimeSignature(1, SignatureOf(c.from));
    edit->SetTimeSignature(2, SignatureOf(c.to));
    const int32_t end = edit->MeasureStartSlot(1) + c.column;
    EXPECT_EQ(edit->StepSlotByMeasure(end, 1) - end, c.grows) << c.from << " " << c.to << " " << c.column;
  }
  const struct {
    int32_t before, at;  // slot counts of measures 1 and 2
    int32_t column;      // the end's slot within measure 2
    int32_t shrinks;     // slots the span loses going back to measure 1
  } back[] = {
      {4, 4, 3, 4}, {6, 4, 2, 6}, {8, 4, 0, 8}, {4, 6, 5, 6}, {4, 6, 4, 5}, {4, 6, 3, 4},
      {6, 6, 5, 6}, {8, 6, 1, 8}, {4, 8, 7, 8}, {4, 8, 6, 7}, {4, 8, 5, 6}, {4, 8, 4, 5},
      {4, 8, 2, 4}, {6, 8, 7, 8}, {6, 8, 6, 7}, {6, 8, 3, 6}, {8, 8, 7, 8}, {2, 8, 5, 6},
  };
  for (const auto& c : back) {
    edit->SetTimeSignature(1, SignatureOf(c.before));
    edit->SetTimeSignature(2, SignatureOf(c.at));
    const int32_t end = edit->MeasureStartSlot(2) + c.column;
    EXPECT_EQ(end - edit->StepSlotByMeasure(end, -1), c.shrinks) << c.before << " " << c.at << " " << c.column;
  }
}

TEST_F(SlotTimeTest, AStepByMeasureStopsAtTheFirstAndLastMeasure) {
  EXPECT_EQ(edit->StepSlotByMeasure(5, -1), -1);
  EXPECT_EQ(edit->StepSlotByMeasure(5, 1), 13);
  EXPECT_EQ(edit->StepSlotByMeasure(4799, 1), -1);
  EXPECT_EQ(edit->StepSlotByMeasure(4799, -1), 4791);
  EXPECT_EQ(edit->StepSlotByMeasure(4800, -1), -1);
  EXPECT_EQ(edit->StepSlotByMeasure(-1, 1), -1);
}
