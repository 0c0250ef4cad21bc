/*
 * Checks how the default interface manager polls, holds and drops its devices, that its function
 * slots start out null, and how the input statistics are published. A fake device records each
 * poll in a static list that the fixture empties before every test. Classes and enums are
 * registered before the base fixture runs, so that they do not count as objects of the test. The
 * statistics tests exchange the context in the shared core state and must put the old one back.
 */
#include "engine/core/io/igDefaultInterfaceManager.h"

#include <gtest/gtest.h>

#include "engine/core/io/igControllerManager.h"
#include "engine/core/io/igEventProducer.h"
#include "engine/core/io/igEventProducerList.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "tests/engine/core/io/igInputTestSupport.h"

namespace Gap::Core::testing {

// A device that notes each poll and the manager it was given.
class igTestEventProducer : public igEventProducer {
  IG_DECLARE_META(igTestEventProducer)

 public:
  void update(igInterfaceManager* manager) override {
    // The record holds plain pointers and takes no reference, so the reference counts checked by
    // the tests are not disturbed.
    polls().push_back({this, manager});
  }
  static std::vector<std::pair<igEventProducer*, igInterfaceManager*>>& polls() {
    static std::vector<std::pair<igEventProducer*, igInterfaceManager*>> recorded;
    return recorded;
  }
};

IG_DEFINE_META(igTestEventProducer, igEventProducer, .libraryGuard = &igCoreLibraryGuard)

namespace {

class InterfaceManagerTest : public InputTestBase {
 protected:
  void SetUp() override {
    // Made before the base counts the live objects: they stay.
    igStartObjectListModel();
    igMetaEnum::registerClass();
    igEnumMetaField::registerClass();
    igStatisticContext::getStatisticGroupMetaEnum();
    igTestEventProducer::registerClass();
    igStatisticContext::registerClass();
    igStatisticDataList::registerClass();
    InputTestBase::SetUp();
    // The list is static and outlives the fixture, so polls left by an earlier test must go.
    igTestEventProducer::polls().clear();
  }
};

TEST_F(InterfaceManagerTest, DevicesArePolledInOrderWithTheManager) {
  auto* manager = make<igDefaultInterfaceManager>();
  auto* a = make<igTestEventProducer>();
  auto* b = make<igTestEventProducer>();
  manager->addDevice(a);
  manager->addDevice(b);
  manager->addDevice(a);
  // One reference from the test and one for each of the two times it was added: a device may be in
  // the list twice, and is then polled twice.
  EXPECT_EQ(a->getRefCount(), 3);
  manager->update();
  using Poll = std::pair<igEventProducer*, igInterfaceManager*>;
  EXPECT_EQ(igTestEventProducer::polls(), (std::vector<Poll>{{a, manager}, {b, manager}, {a, manager}}));
  manager->removeAllDevices();
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(b->getRefCount(), 1);
  EXPECT_EQ(manager->_devices->getCount(), 0);
  // Removing the devices gives up the list's storage too, not just its count.
  EXPECT_EQ(manager->_devices->getCapacity(), 0);
  igTestEventProducer::polls().clear();
  manager->update();
  EXPECT_TRUE(igTestEventProducer::polls().empty());
}

TEST_F(InterfaceManagerTest, DevicesGoWithTheManager) {
  auto* manager = make<igDefaultInterfaceManager>(false);
  auto* device = make<igTestEventProducer>();
  manager->addDevice(device);
  // This drops the manager for good, and its hold on the device goes with it: the device's count
  // falls from 2 back to the test's own 1.
  manager->release();
  EXPECT_EQ(device->getRefCount(), 1);
}

TEST_F(InterfaceManagerTest, AllFunctionsStartUninstalled) {
  auto* manager = make<igDefaultInterfaceManager>();
  // The manager's own fields begin after those of igInterfaceManager; the 16 that follow are its
  // function slots.
  const int first = igInterfaceManager::getClassMeta()->getMetaFieldCount();
  ASSERT_EQ(igDefaultInterfaceManager::getClassMeta()->getMetaFieldCount(), first + 16);
  for (int i = 0; i < 16; ++i) {
    igMetaField* field = igDefaultInterfaceManager::getClassMeta()->getMetaField(first + i);
    // Each slot is read as a bare pointer at the field's address, which spares the test the 16
    // different function types.
    EXPECT_EQ(*static_cast<void**>(field->getFieldAddress(manager)), nullptr) << i;
  }
  // Without functions every event is dropped.
  manager->controllerButtonDown(nullptr, nullptr, 3);
  manager->controllerJoystickMotion(nullptr, nullptr, 0, 1.0f, 1.0f);
  manager->keyDown(nullptr, 5);
}

TEST_F(InterfaceManagerTest, StatisticsArePublishedInTheDisplayGroup) {
  igCoreState* state = igCoreState::getInstance();
  igStatisticContext* saved = state->_statisticContext;
  auto* context = make<igStatisticContext>();
  context->initialize(0);
  state->_statisticContext = context;
  igInterfaceManager::registerStatistics();
  // Put back before the first check, so that a failing ASSERT cannot leave the test's context in
  // the shared state.
  state->_statisticContext = saved;

  EXPECT_EQ(context->_maxIndex, igInterfaceManager::kStatisticCount);
  auto* list = static_cast<igStatisticDataList*>(context->_groupStatisticList->get(IG_STATISTIC_GROUP_DISPLAY));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getCount(), 4);
  struct Expected {
    int64_t* value;
    int number;
    bool msecs;
  };
  const Expected expected[] = {
      {&igInterfaceManager::_updateCount, 0, false},
      {&igInterfaceManager::_updateTime, 1, true},
      {&igControllerManager::_updateCount, 8, false},
      {igControllerManager::_controllerUpdateCounts, 10, false},
  };
  for (int i = 0; i < 4; ++i) {
    const igStatisticData& entry = list->getElements()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(entry._initValue, 0);
    // Compares addresses: an entry points at the live counter and does not copy its value.
    EXPECT_EQ(entry._value, expected[i].value);
    EXPECT_EQ(entry._group, IG_STATISTIC_GROUP_DISPLAY);
    EXPECT_EQ(entry._enum, expected[i].number);
    EXPECT_TRUE(entry._bPerFrame);
    EXPECT_EQ(entry._bMsecs, expected[i].msecs);
    EXPECT_TRUE(entry._bAdditive);
  }
  EXPECT_EQ(list->getRefCount(), 2);  // the context's and the publisher's
  // The core state no longer names the test's context at this point, so the publisher has to drop
  // the list through the reference it kept itself.
  igInterfaceManager::unregisterStatistics();
  EXPECT_EQ(list->getRefCount(), 1);
  igInterfaceManager::unregisterStatistics();  // nothing left to drop
}

TEST_F(InterfaceManagerTest, NoStatisticsWithoutAContext) {
  igCoreState* state = igCoreState::getInstance();
  igStatisticContext* saved = state->_statisticContext;
  state->_statisticContext = nullptr;
  // With no context to publish to, registering must not create a single object, so the number of
  // live objects has to stay the same.
  const int64_t alive = igCoreState::_objectsAlive;
  igInterfaceManager::registerStatistics();
  EXPECT_EQ(igCoreState::_objectsAlive, alive);
  state->_statisticContext = saved;
}

}  // namespace
}  // namespace Gap::Core::testing
