// The script selection with a seeded generator: idle scripts by singer,
// event scripts one time in ten per candidate, and the conditions' tests.
#include "game/room/support/CVRScriptSelection.h"

#include <gtest/gtest.h>

#include <set>

namespace LumisongRoom {
namespace {

// Levels and ranks given per singer.
struct Affinity final : IVRAffinity {
  int32_t levels[9] = {};
  int32_t ranks[9] = {};
  int32_t GetLevel(int32_t singer) const override { return levels[singer]; }
  int32_t GetRank(int32_t singer) const override { return ranks[singer]; }
};

TEST(VRScriptSelection, WithoutConditionsIdleScriptsRun) {
  Affinity affinity;
  for (int32_t singer = 0; singer < 9; ++singer) {
    SCOPED_TRACE(singer);
    CVRScriptSelection selection;
    selection.Seed(static_cast<uint32_t>(singer));
    std::set<int32_t> seen;
    for (int32_t draw = 0; draw < 200; ++draw) seen.insert(selection.ChooseNext(singer, affinity));
    const bool second = singer == 2 || singer == 4;
    EXPECT_EQ(seen, (std::set<int32_t>{216, 217, 218, 219, second ? 221 : 220, 222, 223 + singer}));
    EXPECT_EQ(selection.GetCandidateCount(), 0);
  }
}

TEST(VRScriptSelection, CurrentBecomesPrevious) {
  Affinity affinity;
  CVRScriptSelection selection;
  selection.Seed(5);
  EXPECT_EQ(selection.GetCurrentScript(), -1);
  const int32_t first = selection.ChooseNext(0, affinity);
  const int32_t second = selection.ChooseNext(0, affinity);
  EXPECT_EQ(selection.GetPreviousScript(), first);
  EXPECT_EQ(selection.GetCurrentScript(), second);
}

TEST(VRScriptSelection, OneCandidateWinsOneTimeInTen) {
  // The draw in 0..9 is the generator's value mod 10: the event runs
  // exactly when it is 0.
  Affinity affinity;
  CVRScriptSelection selection;
  selection.SetCondition(5, {-1, 0, 100, -1, 0, 100});
  CRandom twin;
  selection.Seed(77);
  twin.Seed(77);
  int32_t events = 0;
  for (int32_t draw = 0; draw < 300; ++draw) {
    const bool event = twin.Next() % 10 == 0;
    if (!event) twin.Next();  // the idle draw
    const int32_t id = selection.ChooseNext(0, affinity);
    EXPECT_EQ(id == 237, event) << draw;
    if (event) {
      ++events;
      EXPECT_EQ(selection.GetChosenSinger(), 1);
    }
  }
  EXPECT_GT(events, 10);
}

TEST(VRScriptSelection, CandidatesAreTheFirstTenThatHold) {
  Affinity affinity;
  CVRScriptSelection selection;
  for (int32_t index = 0; index < 68; index += 3) selection.SetCondition(index, {-1, 0, 100, -1, 0, 100});
  selection.CollectCandidates(0, affinity);
  ASSERT_EQ(selection.GetCandidateCount(), 10);
  for (int32_t n = 0; n < 10; ++n) EXPECT_EQ(selection.GetCandidate(n), 3 * n);
  // The eleventh (index 30) is never chosen.
  selection.Seed(3);
  for (int32_t draw = 0; draw < 500; ++draw) EXPECT_NE(selection.ChooseNext(0, affinity), 232 + 30);
}

TEST(VRScriptSelection, ConditionTests) {
  Affinity affinity;
  // Levels 10, 20, ... 90; ranks 0,0,1,1,2,2,0,1,2.
  for (int32_t s = 0; s < 9; ++s) affinity.levels[s] = 10 * (s + 1);
  const int32_t ranks[9] = {0, 0, 1, 1, 2, 2, 0, 1, 2};
  std::copy(std::begin(ranks), std::end(ranks), affinity.ranks);
  struct Case {
    tagVRCondition record;
    int32_t singer;
    bool holds;
    int32_t chosen;
  } cases[] = {
      // Rank, any singer with any other: the lowest other singer of the rank.
      {{-1, 0, -1, -1, 2, -1}, 0, true, 4},
      {{-1, 0, -1, -1, 0, -1}, 0, true, 1},
      {{-1, 1, -1, -1, 0, -1}, 0, false, 255},
      // A rank condition either high set to -1.
      {{-1, 0, 5, -1, 1, -1}, 1, true, 2},
      // For another singer only.
      {{3, 0, 100, -1, 0, 100}, 0, false, 255},
      {{3, 0, 100, -1, 0, 100}, 3, true, 0},
      // Level ranges inclusive.
      {{-1, 10, 10, 8, 90, 90}, 0, true, 8},
      {{-1, 10, 10, 8, 91, 100}, 0, false, 255},
      {{-1, 11, 20, -1, 0, 100}, 0, false, 255},
      // The room's own singer is never the other of "any".
      {{-1, 10, 10, -1, 10, 10}, 0, false, 255},
      // A named other singer out of 0..8 holds nothing.
      {{-1, 0, 100, 9, 0, 100}, 0, false, 255},
      // A reset record (all -1) never holds.
      {{-1, -1, -1, -1, -1, -1}, 0, false, 255},
  };
  for (const Case& c : cases) {
    CVRScriptSelection selection;
    selection.SetCondition(0, c.record);
    uint8_t chosen = 255;
    EXPECT_EQ(selection.TestCondition(0, c.singer, affinity, chosen), c.holds)
        << int(c.record.singer) << " " << int(c.record.ownLow) << " " << int(c.record.other);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST(VRScriptSelection, RankConditionsKeepTheHighBytes) {
  CVRScriptSelection selection;
  selection.SetCondition(4, {1, 2, 3, 4, 5, 6});
  selection.SetRankCondition(4, 7, 8, 9, 10);
  const tagVRCondition& record = selection.GetCondition(4);
  EXPECT_EQ(
      (std::vector<int>{record.singer, record.ownLow, record.ownHigh, record.other, record.otherLow, record.otherHigh}),
      (std::vector<int>{7, 8, 3, 9, 10, 6}));
  // Indices past the 68 records write nothing.
  selection.SetRankCondition(68, 0, 0, 0, 0);
  selection.SetCondition(-1, {});
}

TEST(VRScriptSelection, EventIndices) {
  EXPECT_EQ(EventIndexOfScript(232), 0);
  EXPECT_EQ(EventIndexOfScript(298), 66);
  EXPECT_EQ(EventIndexOfScript(299), -1);
  EXPECT_EQ(EventIndexOfScript(231), -1);
}

}  // namespace
}  // namespace LumisongRoom
