/*
 * Writes a tracker's event records to a file, loads that file through a resource manager and
 * compares the loaded copy with the tracker still in memory. The fixture puts a manager of its own
 * into the shared core state for the length of a test and hands the earlier one back afterwards.
 * The comparison covers the raw records as well as what is derived from them: decoded events,
 * formatted lines, names and the address index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igPSPFileTestSupport.h"
#include "tests/engine/core/services/igEventTrackerTestSupport.h"

namespace Gap::Core::testing {
namespace {

class EventTrackerFileTest : public DeviceFileTestBase {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    igRegisterEventTrackerClasses();
    igResource::registerClass();
    DeviceFileTestBase::SetUp();
    state_ = igCoreState::getInstance();
    previous_ = state_->_resource;
    manager_ = igResource::instantiateFromPool(nullptr);
    state_->_resource = manager_;
  }
  void TearDown() override {
    // The earlier manager goes back first, so the core state no longer points at manager_ when its
    // reference is given up.
    state_->_resource = previous_;
    manager_->release();
    DeviceFileTestBase::TearDown();
  }
  // Built from pointer and count, so zero bytes inside the records are kept and compared too.
  static std::string stream(igEventTracker* t) {
    return std::string(static_cast<const char*>(t->_eventRecords->getData()), t->_eventRecords->getCount());
  }
  // Returns the first tracker among the directory's entries, or null when there is none. Null
  // entries are skipped before their type is asked.
  static igEventTracker* trackerIn(igDirectory* directory) {
    for (int i = 0; i < directory->getEntryCount(); ++i) {
      auto* object = static_cast<igObject*>(directory->getRef(i));
      if (object && object->isOfType(igEventTracker::getClassMeta())) return static_cast<igEventTracker*>(object);
    }
    return nullptr;
  }

  igCoreState* state_ = nullptr;
  igResource* previous_ = nullptr;
  igResource* manager_ = nullptr;
};

TEST_F(EventTrackerFileTest, AnIgmFileReadsBackThroughTheResourceManager) {
  auto* t = make<igEventTracker>();
  sandbox.put("host0/logs/.keep", "");
  EXPECT_EQ(t->writeToFile("/logs/never.igm"), 1) << "never allocated";
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("host0/logs/never.igm")));
  t->setCapacity(16);
  t->allocate();
  // The tag is held by the tracker: the events below come back tagged "frame" though none of them
  // sets a tag itself.
  t->setEventTag("frame");
  igTrackerEvent e;
  igTrackerEvent::makeMemoryEvent(&e, 1, 0x08900040, 32, 16, "grp", "igNode", "_m", "note", "src/a.c", 5, "Default");
  e.setCustomString(0, "extra");
  t->addEvent(&e, 0);
  igTrackerEvent::makeMarkerEvent(&e, igTrackerEvent::kSceneStart, 3, "label", nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0);
  t->addEvent(&e, -1);
  // The next event is filled field by field, so what the marker left in e has to go first.
  e.clear();
  e.type = igTrackerEvent::kNotification;
  e.notificationType = igTrackerEvent::kError;
  e.notificationCode = 7;
  e.notificationText = "failed";
  t->addEvent(&e, -1);
  igTrackerEvent::makeMemoryEvent(&e, 3, 0x08900040, 0, 16, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  t->addEvent(&e, -1);
  // Set before the write so that the format travels with the file: the loaded copy prints the
  // marker as "m kSceneStart <label>", where k gives m, u the marker's name and w its label.
  t->_eventFormatOffsets[igTrackerEvent::kMarker] = t->_names->addString("k u w'<%s>'");
  ASSERT_GT(t->writeToFile("/logs/Main.User3.igm"), 0);
  EXPECT_TRUE(t->_flags & igEventTracker::kCallStacksResolved);
  EXPECT_FALSE(t->_flags & igEventTracker::kBusy);

  igDirectory* directory = manager_->load("/logs/Main.User3.igm");
  ASSERT_NE(directory, nullptr);
  igEventTracker* read = trackerIn(directory);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(stream(read), stream(t)) << "the records byte for byte";
  EXPECT_EQ(read->getCount(), 4);
  EXPECT_EQ(read->_capacity, t->_capacity);
  EXPECT_STREQ(read->getEventTypeName(14), "kNotification");
  EXPECT_STREQ(read->getNotificationTypeName(3), "Error");
  EXPECT_EQ(read->_codeReferenceAddress, t->_codeReferenceAddress);
  EXPECT_EQ(read->findAllocation(0x08900040), t->findAllocation(0x08900040)) << "the hash index came along";
  char original[512];
  char copy[512];
  // One offset serves both trackers because their record streams are expected to be equal. The
  // walk ends when getNextEvent gives -1.
  for (int offset = 0; offset != -1; offset = t->getNextEvent(offset)) {
    igTrackerEvent a;
    igTrackerEvent b;
    ASSERT_EQ(t->getEvent(offset, &a), 0);
    ASSERT_EQ(read->getEvent(offset, &b), 0);
    EXPECT_STREQ(read->formatEvent(&b, copy, sizeof copy), t->formatEvent(&a, original, sizeof original));
    EXPECT_STREQ(b.tag, "frame");
  }
  igTrackerEvent first;
  ASSERT_EQ(read->getEvent(0, &first), 0);
  EXPECT_STREQ(first.className, "igNode");
  EXPECT_STREQ(first.getCustomString(0), "extra");
  // The event was added with a skip of 0, which records a stack. Here that stack is empty: the
  // pointer is set and its first word is the closing 0.
  ASSERT_NE(first.callStack, nullptr);
  EXPECT_EQ(first.callStack[0], 0u);
  igTrackerEvent marker;
  ASSERT_EQ(read->getEvent(read->getNextEvent(0), &marker), 0);
  EXPECT_STREQ(read->formatEvent(&marker, copy, sizeof copy), "m kSceneStart <label>\n");
  manager_->unloadDirectory("/logs/Main.User3.igm");
}

}  // namespace
}  // namespace Gap::Core::testing
