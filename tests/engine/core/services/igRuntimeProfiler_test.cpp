// The runtime profiler: its ready state, its profile entries turned into
// markers when it is deallocated, and the default callback that decides
// when the profile is written, timed with the platform's manual clock.
#include "engine/core/services/igRuntimeProfiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/services/igStackTrace.h"
#include "engine/core/services/igStringObj.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/services/igEventTrackerTestSupport.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core::testing {
namespace {

class RuntimeProfilerTest : public EventTrackerTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igStringObj::registerClass();
    igRuntimeProfiler::registerClass();
    igStackTrace::registerClass();
    EventTrackerTestBase::SetUp();
  }
  void TearDown() override {
    // allocate() puts the profiler into the core state. A test that stops before deallocate()
    // would otherwise leave a pointer there to an object that is about to go.
    igCoreState::getInstance()->_runtimeProfiler = nullptr;
    EventTrackerTestBase::TearDown();
  }
  // Every record's event, from the first.
  static std::vector<igTrackerEvent> events(igEventTracker* t) {
    std::vector<igTrackerEvent> all;
    // Starts at -1 when there are no records, which skips the loop; a negative offset from
    // getNextEvent ends it. An event that cannot be read ends the walk too, so the result may be
    // shorter than the record list.
    for (int offset = t->_eventRecords->getCount() > 0 ? 0 : -1; offset >= 0; offset = t->getNextEvent(offset)) {
      igTrackerEvent event;
      if (t->getEvent(offset, &event) != 0) break;
      all.push_back(event);
    }
    return all;
  }
};

// Differs from the default callback, so that reset() can be seen to put the default back.
int neverWrite(unsigned int) { return 0; }

TEST_F(RuntimeProfilerTest, AllocatingMakesItReadyWithZeroedEntriesAndItsDefaults) {
  auto* profiler = make<igRuntimeProfiler>();
  EXPECT_EQ(profiler->_capacity, 1000);
  EXPECT_FALSE(profiler->_isReady);
  profiler->allocate();
  EXPECT_TRUE(profiler->_isReady);
  EXPECT_EQ(igCoreState::getInstance()->_runtimeProfiler, profiler);
  ASSERT_NE(profiler->_eventArray, nullptr);
  // 1000 entries of three words each make the 3000 words compared. They have to start as zero
  // because an entry of zero words marks the end of the used ones.
  EXPECT_EQ(std::vector<unsigned int>(profiler->_eventArray, profiler->_eventArray + 3000),
            std::vector<unsigned int>(3000, 0u));
  EXPECT_EQ(profiler->getWriteToFileCallback(), &igRuntimeProfiler::defaultWriteToFileCallback);
  ASSERT_NE(profiler->_outputFileName, nullptr);
  EXPECT_STREQ(profiler->_outputFileName->getText(), "profile.igm");
  EXPECT_EQ(profiler->_index, 0);
  // The index and the callback are moved off their defaults first, since otherwise reset() could
  // do nothing and still pass.
  profiler->_index = 5;
  profiler->setWriteToFileCallback(&neverWrite);
  profiler->reset();
  EXPECT_EQ(profiler->getWriteToFileCallback(), &igRuntimeProfiler::defaultWriteToFileCallback);
  EXPECT_EQ(profiler->_index, 0);
  EXPECT_EQ(profiler->_eventArray, nullptr);
}

TEST_F(RuntimeProfilerTest, DeallocatingTurnsTheUsedEntriesIntoMarkers) {
  auto* profiler = make<igRuntimeProfiler>();
  // Set before allocate(), which makes the array to this capacity; the copy below fills all four
  // entries.
  profiler->_capacity = 4;
  profiler->allocate();
  // The second word of an entry gives the marker type: 3 is used as it is, while 20 becomes
  // kRuntimeProfiler. The third entry is all zero and ends the conversion, so the fourth is never
  // reached although it holds data.
  const unsigned int entries[4][3] = {{5, 3, 7}, {1, 20, 2}, {0, 0, 0}, {9, 9, 9}};
  std::memcpy(profiler->_eventArray, entries, sizeof entries);
  profiler->deallocate();
  EXPECT_FALSE(profiler->_isReady);
  EXPECT_EQ(igCoreState::getInstance()->_runtimeProfiler, nullptr);
  EXPECT_EQ(profiler->_eventArray, nullptr);
  // The markers are event records of the profiler itself, so they can still be read once its entry
  // array is gone.
  const std::vector<igTrackerEvent> markers = events(profiler);
  ASSERT_EQ(markers.size(), 2u) << "the entries up to the first of zero words";
  EXPECT_EQ(markers[0].type, igTrackerEvent::kMarker);
  EXPECT_EQ(markers[0].markerType, 3);
  EXPECT_EQ(markers[1].markerType, igTrackerEvent::kRuntimeProfiler) << "a type from 16 on";
  for (int i = 0; i < 2; ++i) {
    unsigned int words[3];
    markers[i].getCustomTriple(0, words);
    // All three words are carried over unchanged, so the 20 of the second entry can still be read
    // from its marker even though the marker type no longer shows it.
    EXPECT_EQ(std::vector<unsigned int>(words, words + 3), std::vector<unsigned int>(entries[i], entries[i] + 3));
    EXPECT_EQ(markers[i].getCustomKind(0), igTrackerEvent::kCustomUnsigned);
  }
}

TEST_F(RuntimeProfilerTest, TheStackTraceIsAnAbstractClassWithoutFields) {
  igMetaObject* meta = igStackTrace::getClassMeta();
  ASSERT_NE(meta, nullptr);
  EXPECT_TRUE(meta->_abstractState);
  EXPECT_EQ(meta->_parent, igObject::getClassMeta());
  EXPECT_EQ(igMetaObject::createInstance(meta), nullptr) << "no platform class stands for it";
}

// The core timer follows the manual clock (steps in microseconds). An
// interval up to twice the previous one moves the samples on; a longer one
// asks for the file, and so does every later call while the samples stay.
TEST(RuntimeProfilerDeathTest, TheDefaultCallbackAsksForTheFileAfterAnIntervalOverTwiceThePrevious) {
  igRunInFreshCore([] {
    std::string findings;
    platform::kernel::setManualClock(1000000000000LL);
    // The callback's samples belong to the class and not to one profiler, so they are cleared
    // before the first step, with the manual clock already set.
    igRuntimeProfiler::resetDefaultCallbackSamples();
    struct Step {
      int advance;
      int expected;
    };
    // 200 after 100 is exactly twice and still answers 0, and so does 201 after 200. 500 is over
    // twice 201, which is 402, and answers 1. The last step is only 100 but answers 1 as well,
    // because the call before it did not move the samples on.
    const Step steps[] = {{100, 0}, {100, 0}, {100, 0}, {100, 0}, {200, 0}, {201, 0}, {500, 1}, {100, 1}};
    int i = 0;
    for (const Step& step : steps) {
      platform::kernel::advanceManualClock(step.advance);
      const int answer = igRuntimeProfiler::defaultWriteToFileCallback(0);
      // Differences are gathered as text and returned, so one run reports every wrong step and not
      // just the first.
      if (answer != step.expected)
        findings += "call " + std::to_string(i) + " answers " + std::to_string(answer) + "\n";
      ++i;
    }
    platform::kernel::useRealClock();
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
