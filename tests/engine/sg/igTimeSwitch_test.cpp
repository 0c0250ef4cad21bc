// A time switch's child at a time: the play modes, and end-time lists that
// do not match the children.
#include "engine/sg/igTimeSwitch.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/sg/igSpecialDoubleList.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

struct TimeCase {
  const char* name;
  Utils::IG_UTILS_PLAY_MODE mode;
  std::initializer_list<double> endTimes;
  int childCount;
  double elapsed;  // seconds after the first query
  int child;       // -1: null
};

const TimeCase kCases[] = {
    {"bounce, odd cycle", Utils::IG_UTILS_PLAY_MODE_BOUNCE, {1, 2, 3}, 3, 4.5, 1},
    {"bounce, even cycle", Utils::IG_UTILS_PLAY_MODE_BOUNCE, {1, 2, 3}, 3, 6.5, 0},
    {"clamp, after the end", Utils::IG_UTILS_PLAY_MODE_CLAMP, {1, 2, 3}, 3, 4.5, 2},
    {"clamp, first cycle", Utils::IG_UTILS_PLAY_MODE_CLAMP, {1, 2, 3}, 3, 0.5, 0},
    {"repeat", Utils::IG_UTILS_PLAY_MODE_REPEAT, {1, 2, 3}, 3, 4.5, 1},
    {"repeat, on an end time", Utils::IG_UTILS_PLAY_MODE_REPEAT, {1, 2, 3}, 3, 2.0, 1},
    {"loop, at the start", Utils::IG_UTILS_PLAY_MODE_LOOP, {1, 2, 3}, 3, 0.0, 0},
    {"no children", Utils::IG_UTILS_PLAY_MODE_REPEAT, {1, 2}, 0, 1.5, -1},
    // End times that do not fit the children: the first child rather than a
    // division by zero, and only times that have a child are searched.
    {"last end time 0", Utils::IG_UTILS_PLAY_MODE_REPEAT, {0, 0}, 2, 1.5, 0},
    {"last end time 0, clamped", Utils::IG_UTILS_PLAY_MODE_CLAMP, {-1, 0}, 2, 1.5, 0},
    {"no end times", Utils::IG_UTILS_PLAY_MODE_BOUNCE, {}, 2, 1.5, 0},
    {"fewer times than children", Utils::IG_UTILS_PLAY_MODE_REPEAT, {1, 2}, 3, 3.5, 1},
    {"more times than children", Utils::IG_UTILS_PLAY_MODE_REPEAT, {1, 2, 3}, 2, 2.5, 0},
    {"more times, clamped", Utils::IG_UTILS_PLAY_MODE_CLAMP, {1, 2, 3}, 2, 2.5, 1},
};

TEST(igTimeSwitchTest, TheChildAtATimeFollowsThePlayMode) {
  testing::startSgCore();
  for (const TimeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* timeSwitch = createByName<igTimeSwitch>("igTimeSwitch");
    timeSwitch->_playMode = c.mode;
    // Stale times of 9 s lie past the list's count, where only a read past
    // the list would find them.
    const int count = static_cast<int>(c.endTimes.size());
    timeSwitch->_timeList->setCount(count + 4, 8);
    auto* times = static_cast<double*>(timeSwitch->_timeList->getData());
    for (int k = 0; k < count + 4; ++k) times[k] = 9.0;
    timeSwitch->_timeList->setCount(count, 8);
    int i = 0;
    for (double t : c.endTimes) times[i++] = t;
    std::vector<igNode*> children;
    for (int k = 0; k < c.childCount; ++k) {
      children.push_back(createByName<igNode>("igNode"));
      timeSwitch->appendChild(children.back());
    }
    const double start = 100.0;
    EXPECT_EQ(timeSwitch->getChildAtTime(start), c.childCount ? children[0] : nullptr) << "the clock starts";
    EXPECT_EQ(timeSwitch->_startTime, start);
    EXPECT_EQ(timeSwitch->getChildAtTime(start + c.elapsed), c.child < 0 ? nullptr : children[c.child]);
    EXPECT_EQ(timeSwitch->getChildAtTime(start - 5.0), c.childCount ? children[0] : nullptr) << "before the start";
    for (igNode* child : children) child->release();
    timeSwitch->release();
  }
}

}  // namespace
}  // namespace Gap::Sg
