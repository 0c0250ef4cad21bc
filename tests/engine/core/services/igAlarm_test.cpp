#include "engine/core/services/igAlarm.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igSoftwareAlarm.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

constexpr uint64_t kMillisecond = 1000000;
constexpr uint64_t kMinute = 60000 * kMillisecond;

class AlarmTest : public ThreadTestBase {
 protected:
  void SetUp() override {
    igStartThreadModel();
    igAlarm::registerClass();
    igSoftwareAlarm::registerClass();
    ThreadTestBase::SetUp();
    calls_ = 0;
  }

  // A new alarm (through igAlarm's meta object) that runs `record` after the
  // delay, released at the end of the test unless `keep` is false.
  igSoftwareAlarm* makeAlarm(uint64_t delay, bool keep = true) {
    auto* alarm = static_cast<igSoftwareAlarm*>(igMetaObject::createInstance(igAlarm::getClassMeta(), pool_->get()));
    if (keep) made_.push_back(alarm);
    alarm->_seconds = delay;
    alarm->_function = &record;
    alarm->_arg = &calls_;
    return alarm;
  }
  static igPSPThread* threadOf(igSoftwareAlarm* alarm) { return static_cast<igPSPThread*>(alarm->_thread); }

  // Counts its calls; its result is the argument.
  static void* record(void* arg) {
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return arg;
  }

  static std::atomic<int> calls_;
};

std::atomic<int> AlarmTest::calls_{0};

TEST_F(AlarmTest, IsTheSoftwareAlarmWhoseThreadRunsItsBody) {
  igSoftwareAlarm* alarm = makeAlarm(0);
  EXPECT_EQ(alarm->getMeta(), igSoftwareAlarm::getClassMeta());
  ASSERT_NE(alarm->_thread, nullptr);
  EXPECT_EQ(alarm->_thread->_function, &igSoftwareAlarm::threadBody);
  EXPECT_EQ(alarm->_thread->_arg, alarm);
  EXPECT_FALSE(alarm->isRunning());
  EXPECT_EQ(igAlarm::getClassMeta()->getMetaFieldByName("_seconds")->_offset, 8);
}

TEST_F(AlarmTest, RefusesToStartWithoutAFunction) {
  igSoftwareAlarm* alarm = makeAlarm(0);
  alarm->_function = nullptr;
  EXPECT_EQ(alarm->start(), 1);
  EXPECT_FALSE(alarm->isRunning());
  EXPECT_EQ(alarm->cancel(), 1) << "nothing runs";
}

TEST_F(AlarmTest, RunsItsFunctionAfterTheDelayAndHandsOverItsResult) {
  igSoftwareAlarm* alarm = makeAlarm(kMillisecond);
  ASSERT_EQ(alarm->start(), 0);
  void* result = nullptr;
  ASSERT_EQ(alarm->waitForResult(true, &result), 0);
  EXPECT_EQ(result, &calls_);
  EXPECT_EQ(calls_.load(), 1);
  EXPECT_FALSE(alarm->isRunning());

  // Started again, it runs again.
  ASSERT_EQ(alarm->start(), 0);
  ASSERT_EQ(alarm->waitForResult(true, &result), 0);
  EXPECT_EQ(calls_.load(), 2);
}

TEST_F(AlarmTest, ACancelledAlarmEndsInItsSleepWithoutRunningItsFunction) {
  igSoftwareAlarm* alarm = makeAlarm(kMinute);
  ASSERT_EQ(alarm->start(), 0);
  EXPECT_TRUE(alarm->isRunning());
  igWaitUntilParked(threadOf(alarm));
  EXPECT_EQ(alarm->cancel(), 0);
  void* result = &result;
  ASSERT_EQ(alarm->waitForResult(true, &result), 0);
  EXPECT_FALSE(alarm->isRunning());
  EXPECT_EQ(calls_.load(), 0);
  EXPECT_EQ(result, nullptr) << "no result was made";
}

TEST_F(AlarmTest, ReleasingAWaitingAlarmEndsItsThreadFirst) {
  igSoftwareAlarm* alarm = makeAlarm(kMinute, false);
  ASSERT_EQ(alarm->start(), 0);
  igWaitUntilParked(threadOf(alarm));
  // The thread would otherwise wake in a minute and read the freed alarm;
  // the end of the test checks that the alarm and its thread are gone.
  alarm->release();
  EXPECT_EQ(calls_.load(), 0);
}

}  // namespace
}  // namespace Gap::Core::testing
