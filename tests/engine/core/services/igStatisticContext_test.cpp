/*
 * Checks the statistics context: how it gives ten groups consecutive ranges of numbers, which
 * inputs it refuses and how it reads the clock. Tests build a context with makeContext, install
 * lists from describe through setGroupStatistics, then compare the per-group counts, the offsets
 * and the total. A group's offset is the sum of the counts before it, so installing one group
 * moves those behind it. The counters belong to the test and the descriptions only point at them.
 * The clock tests share a static call counter and therefore compare differences.
 */
#include "engine/core/services/igStatisticContext.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/object/igBoolListList.h"
#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

class StatisticContextTest : public ObjectListTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igMetaEnum::registerClass();
    igEnumMetaField::registerClass();
    igStatisticContext::registerClass();
    igStatisticDataList::registerClass();
    igStatisticContext::getStatisticGroupMetaEnum();
    ObjectListTestBase::SetUp();
  }

  // A capacity of 0 leaves group 0 without a list, while an accepted positive one creates an empty
  // list there and reserves that many numbers.
  igStatisticContext* makeContext(int userCapacity) {
    auto* context = make<igStatisticContext>();
    context->initialize(userCapacity);
    return context;
  }
  // A list of one description per counter, numbered 0, 1, ...; the context
  // takes its own reference.
  igStatisticDataList* describe(std::vector<int64_t>& counters, IG_STATISTIC_GROUP group) {
    auto* list = make<igStatisticDataList>();
    // The count is set first because the loop writes the records in place instead of appending
    // them.
    list->setCount(static_cast<int>(counters.size()));
    // Each record keeps the address of its counter, so the vector must neither grow nor go away
    // while the list is read through.
    for (size_t i = 0; i < counters.size(); ++i)
      list->getElements()[i] = {0, &counters[i], group, static_cast<int>(i), false, false, true};
    return list;
  }
  // Copies the words out of the untyped storage so that a whole list can be compared with a vector
  // in one check.
  static std::vector<unsigned int> elements(igUnsignedIntList* list) {
    const auto* data = static_cast<const unsigned int*>(list->getData());
    return {data, data + list->getCount()};
  }
  // Borrows the flag list straight from the context. getGroupStateList, by contrast, hands out a
  // reference that the caller has to release.
  static igBoolList* flagsOf(igStatisticContext* context, int group) {
    return static_cast<igBoolList*>(context->_internalStatisticStateList->get(group));
  }
};

TEST_F(StatisticContextTest, StartsWithTenEmptyGroups) {
  igStatisticContext* context = makeContext(0);
  EXPECT_TRUE(context->_configured);
  EXPECT_EQ(context->_maxIndex, 0);
  EXPECT_FLOAT_EQ(context->_lastCachedFrameCount, 1.0f);
  EXPECT_FALSE(context->_frameCountCapability);
  ASSERT_EQ(context->_groupStatisticList->getCount(), 10);
  ASSERT_EQ(context->_internalStatisticStateList->getCount(), 10);
  for (int group = 0; group < 10; ++group) {
    EXPECT_EQ(context->_groupStatisticList->get(group), nullptr);
    EXPECT_EQ(context->_internalStatisticStateList->get(group), nullptr);
    EXPECT_EQ(context->getGroupStateList(group), nullptr);
  }
  EXPECT_EQ(elements(context->_maxIndexList), std::vector<unsigned int>(10, 0));
  EXPECT_EQ(elements(context->_offsetIndexList), std::vector<unsigned int>(10, 0));
  // The value lists exist from the start and are merely empty, unlike the per-group entries, which
  // stay null until a group is installed.
  for (igLongList* values : context->_internalStatisticList) {
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->getCount(), 0);
  }
}

TEST_F(StatisticContextTest, AUserCapacityReservesTheFirstNumbers) {
  igStatisticContext* context = makeContext(4);
  ASSERT_NE(context->_groupStatisticList->get(0), nullptr);
  // The reservation concerns numbers only: the list made for group 0 holds no descriptions yet.
  EXPECT_EQ(static_cast<igStatisticDataList*>(context->_groupStatisticList->get(0))->getCount(), 0);
  EXPECT_EQ(context->_maxIndex, 4);
  // Group 0 starts at 0 and takes four numbers, so each later group, being still empty, starts at
  // 4.
  EXPECT_EQ(elements(context->_offsetIndexList), (std::vector<unsigned int>{0, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(flagsOf(context, 0)->getCount(), 4);
}

TEST_F(StatisticContextTest, NumbersTheGroupsConsecutivelyWithClearedValuesAndFlags) {
  igStatisticContext* context = makeContext(0);
  std::vector<int64_t> attributes(3), core(27);
  // The count passed in, not the length of the list, sizes the range: three descriptions take 16
  // numbers here, and 27 take 28 in the next call.
  context->setGroupStatistics(describe(attributes, IG_STATISTIC_GROUP_ATTRIBUTE), IG_STATISTIC_GROUP_ATTRIBUTE, 16);
  context->setGroupStatistics(describe(core, IG_STATISTIC_GROUP_CORE), IG_STATISTIC_GROUP_CORE, 28);
  // Group 3 starts at 0 and takes 16, so groups 4 and 5 start at 16. Group 5 takes 28, so the
  // groups after it start at 16 + 28 = 44, which is also the total.
  EXPECT_EQ(elements(context->_offsetIndexList), (std::vector<unsigned int>{0, 0, 0, 0, 16, 16, 44, 44, 44, 44}));
  EXPECT_EQ(elements(context->_maxIndexList), (std::vector<unsigned int>{0, 0, 0, 16, 0, 28, 0, 0, 0, 0}));
  EXPECT_EQ(context->_maxIndex, 44);
  // Every value list spans the numbers of all groups together, hence 44 elements and not 16 or 28.
  for (igLongList* values : context->_internalStatisticList) {
    ASSERT_EQ(values->getCount(), 44);
    for (int i = 0; i < 44; ++i) EXPECT_EQ(static_cast<int64_t*>(values->getData())[i], 0);
  }
  struct Case {
    int group;
    int flags;
  };
  for (const Case& c : {Case{3, 16}, Case{5, 28}}) {
    igBoolList* flags = context->getGroupStateList(c.group);
    ASSERT_NE(flags, nullptr);
    // One reference belongs to the context's state list and one came with the call, so the release
    // below is needed to keep the count balanced.
    EXPECT_EQ(flags->getRefCount(), 2) << "one for the caller";
    ASSERT_EQ(flags->getCount(), c.flags);
    for (int i = 0; i < c.flags; ++i) EXPECT_FALSE(static_cast<bool*>(flags->getData())[i]);
    flags->release();
  }
  EXPECT_FALSE(context->_frameCountCapability);
}

TEST_F(StatisticContextTest, InstallsCountersInAllTenGroupsAndReadsThemThroughTheirDescriptions) {
  igStatisticContext* context = makeContext(0);
  std::vector<std::vector<int64_t>> counters;
  // All counters are built before any description takes an address, so none of them moves
  // afterwards.
  for (int group = 0; group < 10; ++group) counters.emplace_back(group + 1);
  for (int group = 0; group < 10; ++group) {
    const auto kind = static_cast<IG_STATISTIC_GROUP>(group);
    context->setGroupStatistics(describe(counters[group], kind), group, group + 1);
  }
  // The counts 1 to 10 add up to 55.
  EXPECT_EQ(context->_maxIndex, 55);
  EXPECT_TRUE(context->_frameCountCapability) << "the graphics group is installed";
  // The libraries advance their counters; the context reads them where the
  // descriptions point.
  for (int group = 0; group < 10; ++group)
    for (size_t i = 0; i < counters[group].size(); ++i) counters[group][i] = 100 * group + static_cast<int64_t>(i);
  // Tracks the sum of the counts already passed: group 4, for example, must start at 1 + 2 + 3 + 4
  // = 10.
  unsigned int expectedOffset = 0;
  for (int group = 0; group < 10; ++group) {
    EXPECT_EQ(elements(context->_offsetIndexList)[group], expectedOffset);
    expectedOffset += group + 1;
    auto* list = static_cast<igStatisticDataList*>(context->_groupStatisticList->get(group));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), group + 1);
    for (int i = 0; i < list->getCount(); ++i) {
      const igStatisticData& entry = list->getElements()[i];
      EXPECT_EQ(entry._group, group);
      EXPECT_EQ(entry._enum, i);
      // The counters were written after the lists were installed, so a copy taken at installation
      // would still read 0. The expected numbers differ for every entry: group 9, entry 3 reads
      // 903.
      EXPECT_EQ(*entry._value, 100 * group + i);
    }
  }
}

TEST_F(StatisticContextTest, InstallingAGroupAgainReplacesItsListCountAndFlags) {
  igStatisticContext* context = makeContext(0);
  std::vector<int64_t> first(2), second(1);
  igStatisticDataList* old = describe(first, IG_STATISTIC_GROUP_SOUND);
  context->setGroupStatistics(old, IG_STATISTIC_GROUP_SOUND, 2);
  // One reference is the test's own and the other is the context's.
  EXPECT_EQ(old->getRefCount(), 2);
  igStatisticDataList* replacement = describe(second, IG_STATISTIC_GROUP_SOUND);
  context->setGroupStatistics(replacement, IG_STATISTIC_GROUP_SOUND, 5);
  EXPECT_EQ(old->getRefCount(), 1) << "the context let go of it";
  EXPECT_EQ(context->_groupStatisticList->get(IG_STATISTIC_GROUP_SOUND), replacement);
  // The second count replaces the first, so the total is 5 and not 2 + 5.
  EXPECT_EQ(context->_maxIndex, 5);
  EXPECT_EQ(flagsOf(context, IG_STATISTIC_GROUP_SOUND)->getCount(), 5);
}

TEST_F(StatisticContextTest, AGroupOutsideTheTenIsNotInstalled) {
  igStatisticContext* context = makeContext(0);
  std::vector<int64_t> counters(2);
  igStatisticDataList* list = describe(counters, IG_STATISTIC_GROUP_USER);
  // -1 and 10 lie directly outside the valid range of 0 to 9.
  for (int group : {-1, 10, 1000}) {
    context->setGroupStatistics(list, group, 2);
    EXPECT_EQ(context->getGroupStateList(group), nullptr) << group;
  }
  // Here the group is valid and the negative count alone causes the refusal. The reference count
  // below shows that a refused list is not kept.
  context->setGroupStatistics(list, IG_STATISTIC_GROUP_USER, -1);
  EXPECT_EQ(list->getRefCount(), 1);
  EXPECT_EQ(context->_maxIndex, 0);
  EXPECT_EQ(elements(context->_maxIndexList), std::vector<unsigned int>(10, 0));
}

TEST_F(StatisticContextTest, AUserCapacityThatDoesNotFitIsRefusedWithAReport) {
  // Covers negative values, one close to the top of the int range and the first value past the
  // limit. Each is reported once and then treated as 0, and the context still ends up configured.
  for (int capacity : {-29, -1, 2147483620, igStatisticContext::kMaxStatisticCount + 1}) {
    // Made anew for each capacity, so that every case counts only its own reports.
    igCapturedReports reports;
    igStatisticContext* context = makeContext(capacity);
    EXPECT_EQ(reports.errorCount(), 1) << capacity;
    EXPECT_TRUE(context->_configured);
    EXPECT_EQ(context->_maxIndex, 0) << capacity;
    EXPECT_EQ(elements(context->_maxIndexList), std::vector<unsigned int>(10, 0)) << capacity;
    EXPECT_EQ(context->_groupStatisticList->get(0), nullptr) << "as with the default, 0";
  }
}

TEST_F(StatisticContextTest, AGroupThatWouldTakeTheTotalPastTheLimitIsNotInstalled) {
  igStatisticContext* context = makeContext(16);
  std::vector<int64_t> counters(1);
  igStatisticDataList* list = describe(counters, IG_STATISTIC_GROUP_CORE);
  // The count would fit by itself, but 16 + (limit - 15) is limit + 1, so the check has to cover
  // the sum with the numbers already given out.
  context->setGroupStatistics(list, IG_STATISTIC_GROUP_CORE, igStatisticContext::kMaxStatisticCount - 15);
  EXPECT_EQ(context->getGroupStateList(IG_STATISTIC_GROUP_CORE), nullptr);
  EXPECT_EQ(context->_maxIndex, 16);
  EXPECT_EQ(list->getRefCount(), 1);
}

TEST_F(StatisticContextTest, DescriptionsAre24ByteRecordsWhoseGroupIsTheEnumeration) {
  igStatisticDataMetaField* type = igStatisticDataMetaField::getClassTypeInstance();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->getSize(), 24);
  // Sub field 2 is the third member of the record, the same place where describe puts the group.
  auto* group = static_cast<igEnumMetaField*>(type->getSubField(2));
  ASSERT_NE(group->getMetaEnum(), nullptr);
  EXPECT_STREQ(group->getMetaEnum()->_name.getString(), "IG_STATISTIC_GROUP");
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {{"IG_STATISTIC_GROUP_USER", 0},
                        {"IG_STATISTIC_GROUP_GFX", 1},
                        {"IG_STATISTIC_GROUP_CORE", 5},
                        {"IG_STATISTIC_GROUP_ANIM", 9},
                        {"IG_STATISTIC_GROUP_MAX_COUNT", 10}};
  for (const Case& c : cases) {
    // No expected value is -1, so a lookup that wrote nothing would show up. The lookup itself
    // returns 0 on success.
    int value = -1;
    EXPECT_EQ(group->getMetaEnum()->getValue(c.name, &value), 0) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST_F(StatisticContextTest, TimesWorkWithTheSystemMicrosecondClockAndCountsEveryCall) {
  const int64_t callsBefore = igStatisticContext::_getTimeCount;
  const int64_t before = sceKernelGetSystemTimeWide();
  int64_t start = 0;
  igStatisticContext::getTime(start);
  // Some work between the two readings.
  volatile int64_t sum = 0;
  // The volatile sum keeps the compiler from dropping the loop.
  for (int i = 0; i < 100000; ++i) sum = sum + i;
  int64_t end = 0;
  igStatisticContext::getTime(end);
  const int64_t after = sceKernelGetSystemTimeWide();
  // The outer readings bracket the inner ones, which can hold only if getTime uses the same clock
  // and unit.
  EXPECT_LE(before, start);
  EXPECT_LE(start, end);
  EXPECT_LE(end, after);
  EXPECT_EQ(igStatisticContext::_getTimeCount, callsBefore + 2);
}

TEST_F(StatisticContextTest, CountsTheCallsOfSeveralThreadsExactly) {
  const int64_t callsBefore = igStatisticContext::_getTimeCount;
  constexpr int kThreads = 4;
  constexpr int kCalls = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      // Each thread has its own output variable, so the call counter is the only thing they share.
      int64_t time = 0;
      for (int i = 0; i < kCalls; ++i) igStatisticContext::getTime(time);
    });
  for (std::thread& thread : threads) thread.join();
  // Read after all threads have been joined. The total must grow by exactly 4 * 5000 = 20000, and
  // an increment that is not atomic could lose some of these.
  EXPECT_EQ(igStatisticContext::_getTimeCount, callsBefore + kThreads * kCalls);
}

}  // namespace
}  // namespace Gap::Core::testing
