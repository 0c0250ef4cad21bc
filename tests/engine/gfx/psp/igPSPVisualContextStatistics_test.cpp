// The rendering context's statistics: the 24 descriptions it installs in the
// GFX group, their counters, and the enable bytes submit reads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Fixture with a context whose statistics are registered. The descriptions are reached through the
// core state's statistic context, the counters and enable bytes through static functions of the
// visual context.
class PSPVisualContextStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    // The core must be running and the graphics classes registered before the context can be
    // created from its meta object.
    igRegisterGfxLibraries();
    context = static_cast<igPSPVisualContext*>(igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(context, nullptr);
    context->registerStatistics();
  }
  void TearDown() override {
    if (context) context->release();
  }
  igPSPVisualContext* context = nullptr;
};

TEST_F(PSPVisualContextStatisticsTest, TheGfxGroupHoldsTheTwentyFourStatisticsInOrder) {
  igStatisticContext* statistics = igCoreState::getInstance()->_statisticContext;
  auto* list = static_cast<igStatisticDataList*>(statistics->_groupStatisticList->get(IG_STATISTIC_GROUP_GFX));
  ASSERT_NE(list, nullptr);
  // The context keeps the very list that the core state holds for the group, not a copy.
  EXPECT_EQ(list, context->_statisticContext);
  struct Row {
    int id;
    bool perFrame, msecs, additive;
  };
  // Rows are in list order, which the test checks by position: {22, 1, 1, 1} is id 22, counted per
  // frame, in milliseconds and additive.
  const Row expected[] = {{4, 0, 0, 1},  {3, 0, 0, 0},  {0, 1, 0, 1},  {1, 1, 0, 1},  {60, 1, 0, 1}, {61, 1, 0, 1},
                          {25, 1, 0, 1}, {58, 1, 0, 1}, {22, 1, 1, 1}, {23, 1, 1, 1}, {6, 1, 1, 1},  {2, 1, 0, 1},
                          {49, 1, 0, 1}, {50, 1, 0, 1}, {52, 1, 0, 1}, {51, 1, 0, 1}, {10, 1, 0, 1}, {5, 1, 0, 1},
                          {16, 1, 0, 1}, {15, 1, 0, 1}, {14, 1, 1, 1}, {31, 0, 0, 0}, {36, 0, 0, 0}, {39, 0, 0, 0}};
  // Fatal on a mismatch, because the loop indexes 24 entries without a further check.
  ASSERT_EQ(list->getCount(), 24);
  const igStatisticData* entries = list->getElements();
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i]._initValue, 0);
    EXPECT_EQ(entries[i]._group, IG_STATISTIC_GROUP_GFX);
    EXPECT_EQ(entries[i]._enum, expected[i].id);
    EXPECT_EQ(entries[i]._bPerFrame, expected[i].perFrame);
    EXPECT_EQ(entries[i]._bMsecs, expected[i].msecs);
    EXPECT_EQ(entries[i]._bAdditive, expected[i].additive);
    // Each description points at the counter its id counts.
    const int64_t before = *entries[i]._value;
    igPSPVisualContext::addStatistic(expected[i].id, 3);
    EXPECT_EQ(*entries[i]._value, before + 3);
    EXPECT_EQ(igPSPVisualContext::statisticValue(expected[i].id), before + 3);
  }
}

TEST_F(PSPVisualContextStatisticsTest, IdsOutsideTheGroupAreIgnored) {
  igPSPVisualContext::addStatistic(-1, 5);
  // Valid ids run from 0 to kStatisticIdCount - 1, so this is the first one past the end. Adding
  // to it does nothing and reading it gives 0.
  igPSPVisualContext::addStatistic(igPSPVisualContext::kStatisticIdCount, 5);
  EXPECT_EQ(igPSPVisualContext::statisticValue(-1), 0);
  EXPECT_EQ(igPSPVisualContext::statisticValue(igPSPVisualContext::kStatisticIdCount), 0);
  EXPECT_FALSE(igPSPVisualContext::statisticEnabled(-1));
  EXPECT_FALSE(igPSPVisualContext::statisticEnabled(1000));
}

TEST_F(PSPVisualContextStatisticsTest, TheEnableBytesOfStatistics14And15FollowTheGroupsFlags) {
  EXPECT_FALSE(igPSPVisualContext::statisticEnabled(14));
  EXPECT_FALSE(igPSPVisualContext::statisticEnabled(15));
  igBoolList* flags = igCoreState::getInstance()->_statisticContext->getGroupStateList(IG_STATISTIC_GROUP_GFX);
  ASSERT_NE(flags, nullptr);
  ASSERT_EQ(flags->getCount(), igPSPVisualContext::kStatisticIdCount);
  // Written straight into the list's data with no call to the context afterwards, so
  // statisticEnabled must read the live flag.
  static_cast<bool*>(flags->getData())[15] = true;
  EXPECT_TRUE(igPSPVisualContext::statisticEnabled(15));
  // Setting flag 15 must not switch on its neighbour 14.
  EXPECT_FALSE(igPSPVisualContext::statisticEnabled(14));
  static_cast<bool*>(flags->getData())[14] = true;
  EXPECT_TRUE(igPSPVisualContext::statisticEnabled(14));
  // getGroupStateList hands out a reference that the caller gives back.
  flags->release();
}

}  // namespace
}  // namespace Gap::Gfx
