#include "game/room/support/VRSingerQueries.h"

#include <gtest/gtest.h>

namespace LumisongRoom {
namespace {

TEST(VRSingerQueriesTest, SingersHaveTheirMotionVariants) {
  const int32_t variants[] = {1, 2, 2, 1, 0, 0, 2, 1, 1};
  for (int32_t s = 0; s < 9; ++s) EXPECT_EQ(GetSingerMotionVariant(s), variants[s]) << "singer " << s;
  EXPECT_FALSE(IsExtraModule(105));
  EXPECT_TRUE(IsExtraModule(106));
}

// Tag 0 holds motion-set index 1 (5 animations); tag 3 set 3 (40), tag 7
// set 7 (20).
VRMotionSetList MakeList() {
  VRMotionSetList list;
  list.Reset();
  list.Append(0, 5, 1);
  list.Append(3, 40, 3);
  list.Append(7, 20, 7);
  return list;
}

TEST(VRSingerQueriesTest, AnimationIndexCountsEarlierSetsAndTakesTheSingersVariant) {
  struct Case {
    int32_t tag, motion, singer, index;
  };
  const Case cases[] = {
      {3, 4, 4, 5 + 3},    // variant 0 in {3,3,3,3}: motion 3
      {3, 4, 1, 5 + 5},    // variant 2: motion 5
      {3, 17, 2, 5 + 17},  // singers 2, 4 in {16,2}: variant 2 counts as 1
      {3, 19, 0, 5 + 19},  // others in {18,3}, variant 1
      {3, 14, 0, 5 + 14},  // in no group: unchanged
      {0, 2, 0, 3},        // tag 0 adds one; set 1 has no groups
      {7, 7, 4, 45 + 6},   // set 7, singers 2 and 4: {6,2}, variant 0
      {7, 9, 6, 45 + 10},  // set 7, others: {8,3}, variant 2
      {5, 1, 0, 0},        // a tag not in the list
  };
  const VRMotionSetList list = MakeList();
  for (const Case& c : cases)
    EXPECT_EQ(GetAnimationIndex(list, c.tag, c.motion, c.singer), c.index)
        << "tag " << c.tag << " motion " << c.motion << " singer " << c.singer;
}

TEST(VRSingerQueriesTest, VisitsPickTheFirstOtherSingerByRankOrLevel) {
  SingerAffinity affinity{};
  for (int32_t s = 0; s < 9; ++s) {
    affinity.rank[s] = s % 3;
    affinity.level[s] = 30;
  }
  affinity.level[0] = 15;
  affinity.level[3] = 12;
  struct Case {
    int32_t kind, module, a, b, result;
  };
  const Case cases[] = {
      {0, 75, 0, 0, 42},                      // the room singer's module
      {2, 75, 10, 20, 0},                     // singer 0 at level 15
      {2, 0, 10, 20, 75},                     // singer 0 is the module's own: singer 3 at 12
      {2, 75, 40, 50, 103},                   // nobody in range
      {1, 75, 0, 0, 0},                       // rank 0: singer 0
      {1, 0, 0, 0, 75},                       // not the own singer 0: singer 3
      {1, 0, 5, 0, 103},    {3, 0, 0, 0, 0},  // no such kind
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetVisitModule(c.kind, c.module, c.a, c.b, 42, affinity), c.result)
        << "kind " << c.kind << " module " << c.module;
}

TEST(VRSingerQueriesTest, CountdownAndItemKindTables) {
  float value = 0.1f;
  EXPECT_EQ(StepCountdown(value, 0.05f), 1);
  EXPECT_EQ(StepCountdown(value, 0.1f), 0);
  EXPECT_EQ(value, 0.0f);
  const int32_t groups[][2] = {{4, 3}, {5, 3}, {6, 2}, {7, 1}, {3, 4}, {8, 4}};
  for (const auto& g : groups) EXPECT_EQ(GetKindPlacementGroup(g[0]), g[1]) << "kind " << g[0];
  EXPECT_EQ(GetKindFlag(3, 18), 2);
  EXPECT_EQ(GetKindFlag(2, 2), 1);
  EXPECT_EQ(GetKindFlag(3, 2), 0);
  EXPECT_EQ(GetKindFlag(2, 18), 0);
}

}  // namespace
}  // namespace LumisongRoom
