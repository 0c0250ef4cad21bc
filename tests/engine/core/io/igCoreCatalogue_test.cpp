// The reflected shape of the archive, platform, queue and alarm classes:
// what creating them through their meta objects yields, their fresh field
// values, and the proxies that tie the platform classes to neutral ones.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igAlarm.h"
#include "engine/core/services/igQueue.h"
#include "engine/core/services/igSoftwareAlarm.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igThread.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core {
namespace {

class CoreCatalogueTest : public testing::ObjectListTestBase {
 protected:
  void SetUp() override {
    testing::igStartObjectListModel();
    // Registration makes objects that live on: before the count starts.
    for (igMetaObject* meta :
         {igPSPSynchronousDeviceArchive::getClassMeta(), igPSPAsynchronousDeviceArchive::getClassMeta(),
          igSynchronousDeviceArchive::getClassMeta(), igAsynchronousDeviceArchive::getClassMeta(),
          igWorkItem::getClassMeta(), igRefCountedFileHandle::getClassMeta(), igStandardQueue::getClassMeta(),
          igSoftwareAlarm::getClassMeta()})
      ASSERT_NE(meta, nullptr);
    // So do the first objects of the thread and string services.
    static bool warmedUp = false;
    if (!warmedUp) {
      warmedUp = true;
      for (igMetaObject* meta : {igQueue::getClassMeta(), igAlarm::getClassMeta(),
                                 igAsynchronousDeviceArchive::getClassMeta()})
        igObject::releaseIfSet(igMetaObject::createInstance(meta));
    }
    ObjectListTestBase::SetUp();
  }
  igObject* create(igMetaObject* meta) {
    igObject* object = igMetaObject::createInstance(meta, pool_->get());
    if (object) made_.push_back(object);
    return object;
  }
  static std::string fieldNames(igMetaObject* meta, int from) {
    std::string names;
    for (int i = from; i < meta->getMetaFieldCount(); ++i)
      names += std::string(i > from ? " " : "") + meta->getMetaField(i)->_fieldName.getString();
    return names;
  }
};

TEST_F(CoreCatalogueTest, CreatingANeutralClassYieldsItsPlatformClass) {
  struct Case {
    igMetaObject* created;
    const char* yields;  // null: nothing is created
  } cases[] = {
      {igSynchronousDeviceArchive::getClassMeta(), "igPSPSynchronousDeviceArchive"},
      {igAsynchronousDeviceArchive::getClassMeta(), "igPSPAsynchronousDeviceArchive"},
      {igArchive::getClassMeta(), nullptr},
      {igDeviceArchive::getClassMeta(), nullptr},
      {igQueue::getClassMeta(), "igStandardQueue"},
      {igAlarm::getClassMeta(), "igSoftwareAlarm"},
  };
  for (const Case& c : cases) {
    igObject* object = create(c.created);
    if (!c.yields) {
      EXPECT_EQ(object, nullptr) << c.created->getName();
      continue;
    }
    ASSERT_NE(object, nullptr) << c.created->getName();
    EXPECT_STREQ(object->getMeta()->getName(), c.yields);
  }
}

TEST_F(CoreCatalogueTest, PlatformClassesAreWrittenAsTheirNeutralClass) {
  struct Case {
    igMetaObject* platform;
    igMetaObject* neutral;
  } cases[] = {
      {igStandardQueue::getClassMeta(), igQueue::getClassMeta()},
      {igSoftwareAlarm::getClassMeta(), igAlarm::getClassMeta()},
      {igPSPSynchronousDeviceArchive::getClassMeta(), nullptr},
      {igPSPAsynchronousDeviceArchive::getClassMeta(), nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.platform->_writeProxy ? c.platform->_writeProxy() : nullptr, c.neutral) << c.platform->getName();
}

TEST_F(CoreCatalogueTest, AFreshArchiveHasItsDefaultsAndMembers) {
  auto* archive = static_cast<igAsynchronousDeviceArchive*>(create(igAsynchronousDeviceArchive::getClassMeta()));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->_bufferAlignment, -1);
  EXPECT_EQ(archive->_alignment, -1);
  EXPECT_TRUE(archive->_recursive);
  EXPECT_TRUE(archive->_caseSensitive);
  EXPECT_TRUE(archive->_buildFileIndices);
  EXPECT_NE(archive->_workList, nullptr);
  EXPECT_NE(archive->_fileIndices, nullptr);
  EXPECT_NE(archive->_fileSizes, nullptr);
  EXPECT_NE(archive->_fileHandles, nullptr);
  EXPECT_NE(archive->_fileSizeFileDescriptor, nullptr);
  EXPECT_EQ(archive->_scheduler, nullptr);
  EXPECT_EQ(archive->_preName.getString(), nullptr);
  // The scheduler is not counted.
  auto* scheduler = igFileScheduler::instantiateFromPool(pool_->get());
  made_.push_back(scheduler);
  const int count = scheduler->getRefCount();
  auto* field = static_cast<igObjectRefMetaField*>(igArchive::_Meta->getMetaFieldByName("_scheduler"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->_refCounted);
  archive->_scheduler = scheduler;
  scheduler->_archive = archive;
  EXPECT_EQ(scheduler->getRefCount(), count);
  scheduler->_archive = nullptr;
  auto* synchronous = static_cast<igSynchronousDeviceArchive*>(create(igSynchronousDeviceArchive::getClassMeta()));
  ASSERT_NE(synchronous, nullptr);
  EXPECT_TRUE(synchronous->_openNewHandle);
}

TEST_F(CoreCatalogueTest, FieldsAreRegisteredInCatalogueOrder) {
  const int object = igMetaObject::getObjectFieldCount();
  EXPECT_EQ(fieldNames(igArchive::getClassMeta(), object),
            "_workList _activated _scheduler _buffer _bufferSize _bufferAlignment _alignment _recursive "
            "_caseSensitive _fileIndices _fileSizes _updateTime _lock");
  const int archive = igArchive::_Meta->getMetaFieldCount();
  EXPECT_EQ(fieldNames(igDeviceArchive::getClassMeta(), archive),
            "_canWrite _fileHandles _preName _postName _readDataRate _seekTime _buildFileIndices "
            "_fileSizeFileDescriptor");
  EXPECT_EQ(fieldNames(igWorkItem::getClassMeta(), object),
            "_buffer _size _readOffset _schedulerFileDescriptors _archiveFileDescriptor");
  EXPECT_EQ(fieldNames(igRefCountedFileHandle::getClassMeta(), object), "_fileHandle _fileHandleRefCount");
  EXPECT_EQ(fieldNames(igFileDescriptor::getClassMeta(), object),
            "_filename _qualifiedFilename _mode _target _fileHandle _buffer _bytesProcessed _fileSize _state "
            "_status _size _readOffset _writeOffset _priority _errorStatus");
  const int device = igDeviceArchive::_Meta->getMetaFieldCount();
  EXPECT_EQ(fieldNames(igPSPAsynchronousDeviceArchive::getClassMeta(), device + 1), "_seekStarted _sleepTime");
}

TEST_F(CoreCatalogueTest, AFreshQueueAndAlarmHaveTheirMembers) {
  auto* queue = static_cast<igStandardQueue*>(create(igQueue::getClassMeta()));
  ASSERT_NE(queue, nullptr);
  EXPECT_NE(queue->_queueSema, nullptr);
  EXPECT_NE(queue->_elementSema, nullptr);
  EXPECT_NE(queue->_data, nullptr);
  EXPECT_EQ(queue->_maxCapacity, 512);
  auto* alarm = static_cast<igSoftwareAlarm*>(create(igAlarm::getClassMeta()));
  ASSERT_NE(alarm, nullptr);
  ASSERT_NE(alarm->_thread, nullptr);
  EXPECT_STREQ(alarm->_thread->getMeta()->getName(), "igPSPThread");
  // A reset leaves the alarm's thread alone.
  igObject* thread = alarm->_thread;
  alarm->resetFields();
  EXPECT_EQ(alarm->_thread, thread);
}

}  // namespace
}  // namespace Gap::Core
