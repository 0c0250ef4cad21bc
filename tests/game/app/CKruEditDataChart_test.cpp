// The chart area after construction and the header fields' setters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/CKruEditData.h"

namespace {

// Each test gets its own new edit. chart() reads the same record the setters write, so stored
// fields can be compared with what the getters return.
class CKruEditDataChartTest : public ::testing::Test {
 protected:
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  const EditChart& chart() const { return edit->GetChart(); }
};

TEST_F(CKruEditDataChartTest, ANewEditHasTheClearedChartsDefaults) {
  const CKruEditEventList& events = chart().events;
  EXPECT_EQ(events.freeWords, 30225);
  // The getter gives 50 words fewer than the freeWords field: 30225 - 50 = 30175.
  EXPECT_EQ(edit->GetFreeEventWords(), 30175);
  for (int32_t word : events.stream) ASSERT_EQ(word, -1);
  for (const auto& plane : events.planes)
    for (uint32_t word : plane) ASSERT_EQ(word, 0u);
  for (int32_t id : events.textIds) ASSERT_EQ(id, -1);
  // One change each: 120 BPM and 4/4 from measure 0.
  EXPECT_EQ(chart().tempos[0], 0);
  // Starts and values share one array: change i has its first measure at entry i and its value at
  // 600 + i. A start of -1 marks an unused change.
  EXPECT_EQ(chart().tempos[600], 120);
  EXPECT_EQ(chart().tempos[1], -1);
  EXPECT_EQ(chart().signatures[0], 0);
  // Signatures are stored as beats less one, so 3 is 4/4.
  EXPECT_EQ(chart().signatures[600], 3);
  EXPECT_EQ(chart().signatures[1], -1);
  // A new chart starts at 600, one more than SetSongLength will store.
  EXPECT_EQ(chart().songLength, 600);
  EXPECT_EQ(edit->GetSettingWord(0), 0);
  EXPECT_EQ(edit->GetSettingWord(1), -1);
  const struct {
    int32_t word;
    int32_t value;
  } words[] = {{2, -1}, {21, -1}, {22, 0}, {23, -1}, {51, -1}, {52, 0}, {53, -1}, {72, -1}, {73, 0}, {-1, 0}};
  for (const auto& w : words) EXPECT_EQ(edit->GetSettingWord(w.word), w.value) << w.word;
  EXPECT_EQ(chart().moduleProportions, 1);
  EXPECT_EQ(chart().bonusStart, -1);
  EXPECT_EQ(chart().bonusEnd, -1);
  EXPECT_EQ(chart().preroll, 0.0f);
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  EXPECT_EQ(edit->GetPlayStartSlot(), -1);
}

TEST_F(CKruEditDataChartTest, SongLengthStopsAtTheLastMeasure) {
  const struct { int32_t set, stored; } cases[] = {{12, 12}, {599, 599}, {600, 599}, {5000, 599}};
  for (const auto& c : cases) {
    edit->SetSongLength(c.set);
    EXPECT_EQ(edit->GetSongLengthMeasures(), c.stored) << c.set;
  }
}

TEST_F(CKruEditDataChartTest, PrerollCountsOnlyForTheUsersMusic) {
  // The setter stores the value under any song and only the getter hides it, so -2.5 appears once
  // the song changes, without a second set.
  edit->SetPreroll(-2.5f);
  EXPECT_EQ(edit->GetPreroll(), 0.0f);
  edit->SetSong(CKruEditData::kUserSong);
  EXPECT_EQ(edit->GetPreroll(), -2.5f);
  for (const int32_t song : {CKruEditData::kExtraSong, 3}) {
    edit->SetSong(song);
    EXPECT_EQ(edit->GetPreroll(), 0.0f) << song;
  }
}

TEST_F(CKruEditDataChartTest, ExtraModulesAreFoundByItemNumberWhenNamed) {
  EditExtraModuleRow& row = edit->GetChart().extraModules[4];
  row.itemNumber = 0;
  EXPECT_EQ(edit->FindExtraModule(106), -1);  // no name: absent
  std::strcpy(row.name, "M");
  // The result is the row's index, 4, not the item number. Extra ids start at 106, so 106 looks
  // for item 0.
  EXPECT_EQ(edit->FindExtraModule(106), 4);
  EXPECT_EQ(edit->FindExtraModule(105), -1);  // built-in
  EXPECT_EQ(edit->FindExtraModule(107), -1);
}

TEST_F(CKruEditDataChartTest, SettingAModuleAsksForARefresh) {
  edit->SetSingerModule(1, 7);
  EXPECT_TRUE(edit->NeedsRefresh());
  EXPECT_EQ(edit->GetSettingWord(1), 7);
  edit->SetHitSoundSet(0, 42);
  EXPECT_EQ(edit->GetHitSoundSet(), 42);
  EXPECT_EQ(edit->GetSettingWord(52), 42);
}

}  // namespace
