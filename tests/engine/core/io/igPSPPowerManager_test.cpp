#include "engine/core/io/igPSPPowerManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/object/igMetaObject.h"
#include "platform/kernel/thread.h"
#include "platform/power/exit.h"
#include "platform/power/power.h"
#include "tests/engine/core/io/igPowerTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Manager = igPSPPowerManager;

class PowerManagerTest : public PowerManagerTestBase {
 protected:
  // Adds a recording listener that reports itself as `tag`.
  int add(int priority, int tag) {
    return Manager::addListener(&igPowerRecorder::listen, recorder_.listener(tag), priority);
  }
  // Tells the listeners about a flag word on the calling thread, as the
  // kernel does on the manager's, and answers the tags in call order.
  std::vector<int> notify(unsigned int flags) {
    const std::size_t before = recorder_.calls().size();
    Manager::powerCallback(1, static_cast<int>(flags), nullptr);
    std::vector<int> tags = recorder_.tags();
    return {tags.begin() + static_cast<std::ptrdiff_t>(before), tags.end()};
  }
};

TEST_F(PowerManagerTest, IsAConcreteClassWithoutFields) {
  igMetaObject* meta = Manager::getClassMeta();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->_parent, igObject::getClassMeta());
  EXPECT_FALSE(meta->_abstractState);
  EXPECT_EQ(meta->getMetaFieldCount(), igObject::getClassMeta()->getMetaFieldCount());
}

TEST_F(PowerManagerTest, ListenersOfEqualPriorityGoBeforeEarlierOnes) {
  // Priority 5 twice: tag 1 earlier, tag 3 later.
  ASSERT_EQ(add(5, 1), 0);
  ASSERT_EQ(add(0, 2), 0);
  ASSERT_EQ(add(5, 3), 0);
  EXPECT_EQ(notify(PSP_POWER_CB_STANDBY), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(notify(PSP_POWER_CB_RESUME_COMPLETE), (std::vector<int>{2, 3, 1}));
}

TEST_F(PowerManagerTest, FlagWordsBecomeEventsWalkedInTheirDirection) {
  struct Case {
    unsigned int flags;
    int event;  // -1: no listener is called
    bool downward;
  };
  const Case cases[] = {
      {PSP_POWER_CB_RESUME_COMPLETE, kPowerResumeComplete, false},
      {PSP_POWER_CB_STANDBY | PSP_POWER_CB_SUSPENDING, kPowerStandby, true},
      {PSP_POWER_CB_SUSPENDING, kPowerSuspending, true},
      {PSP_POWER_CB_SUSPENDING | PSP_POWER_CB_RESUME_COMPLETE, kPowerSuspending, true},
      {0x80000000u | PSP_POWER_CB_STANDBY, kPowerStandby, true},
      {0x80000000u, -1, false},  // the power switch alone
      {0x00020000u, -1, false},  // resuming, not complete
      {0, -1, false},
  };
  ASSERT_EQ(add(-3, 1), 0);
  ASSERT_EQ(add(7, 2), 0);
  for (const Case& c : cases) {
    const std::size_t before = recorder_.calls().size();
    const std::vector<int> order = notify(c.flags);
    if (c.event == -1) {
      EXPECT_TRUE(order.empty()) << std::hex << c.flags;
      continue;
    }
    EXPECT_EQ(order, c.downward ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2})) << std::hex << c.flags;
    const std::vector<igPowerCall> calls = recorder_.calls();
    for (std::size_t i = before; i < calls.size(); ++i)
      EXPECT_EQ(calls[i].event, static_cast<unsigned int>(c.event)) << std::hex << c.flags;
  }
}

TEST_F(PowerManagerTest, AFullTableRefusesEveryNewListener) {
  for (int priority = 1; priority <= Manager::kListenerCount; ++priority) ASSERT_EQ(add(priority, priority), 0);
  // Above all of them, and below all of them: the second one would once have
  // pushed the listener of priority 16 out of the table.
  EXPECT_EQ(add(17, 17), 1);
  EXPECT_EQ(add(0, 0), 1);
  EXPECT_EQ(add(16, 99), 1);
  const std::vector<int> order = notify(PSP_POWER_CB_STANDBY);
  EXPECT_EQ(order, (std::vector<int>{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(PowerManagerTest, ANullFunctionIsRefused) {
  EXPECT_EQ(Manager::addListener(nullptr, nullptr, 3), 1);
  // The table stays packed: a later listener is still called.
  ASSERT_EQ(add(9, 9), 0);
  ASSERT_EQ(add(4, 4), 0);
  EXPECT_EQ(notify(PSP_POWER_CB_SUSPENDING), (std::vector<int>{9, 4}));
}

TEST_F(PowerManagerTest, StartingClearsListenersAddedBefore) {
  ASSERT_EQ(add(1, 1), 0);
  Manager::stop();
  ASSERT_EQ(add(2, 2), 0);
  Manager::start(15, 65536);
  EXPECT_TRUE(notify(PSP_POWER_CB_STANDBY).empty());
}

TEST_F(PowerManagerTest, NotificationsReachTheListenersOnTheManagersThread) {
  ASSERT_EQ(add(0, 1), 0);
  raisePowerEvent(PSP_POWER_CB_SUSPENDING);
  ASSERT_TRUE(recorder_.waitForCalls(1));
  raisePowerEvent(PSP_POWER_CB_RESUME_COMPLETE);
  ASSERT_TRUE(recorder_.waitForCalls(2));
  const std::vector<igPowerCall> calls = recorder_.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].event, kPowerSuspending);
  EXPECT_EQ(calls[1].event, kPowerResumeComplete);
  for (const igPowerCall& call : calls) {
    EXPECT_NE(call.threadID, sceKernelGetThreadId());
    EXPECT_EQ(call.threadName, "igPSPPowerManager");
    EXPECT_EQ(call.threadPriority, 16);  // kUrgent, more urgent than the main thread's 32
  }
  EXPECT_EQ(calls[0].threadID, calls[1].threadID);
}

TEST_F(PowerManagerTest, StoppingGivesTheCallbacksBack) {
  raisePowerEvent(PSP_POWER_CB_STANDBY);  // registered by now
  Manager::stop();
  EXPECT_EQ(platform::power::raisePowerEvent(PSP_POWER_CB_STANDBY), 0);
  EXPECT_NE(platform::power::requestExit(), 0);
  // The slot is free for the next start.
  Manager::start(15, 65536);
  ASSERT_EQ(add(0, 1), 0);
  raisePowerEvent(PSP_POWER_CB_STANDBY);
  EXPECT_TRUE(recorder_.waitForCalls(1));
}

// Prints what it is told, so that the test's parent sees the order.
void announce(unsigned int event, void* object) {
  std::fprintf(stderr, "listener %d saw %u\n", *static_cast<int*>(object), event);
}

TEST_F(PowerManagerTest, ExitTellsEveryListenerAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static int tags[] = {1, 2, 3};
  EXPECT_EXIT(
      {
        Manager::addListener(&announce, &tags[0], -4);
        Manager::addListener(&announce, &tags[1], 8);
        Manager::addListener(&announce, &tags[2], 0);
        while (platform::power::requestExit() != 0) std::this_thread::yield();
        // The manager's thread ends the program; this thread only waits.
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      ::testing::ExitedWithCode(0), "listener 2 saw 2\nlistener 3 saw 2\nlistener 1 saw 2\n");
}

}  // namespace
}  // namespace Gap::Core::testing
