// The reflected shape of the asset, archive, platform, program-file, queue,
// alarm and event-tracking classes: what creating them through their meta
// objects yields, their fields and fresh field values, and the proxies that
// tie the platform classes to neutral ones.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igAssetLoaderList.h"
#include "engine/core/io/igAssetManager.h"
#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetPagerFifo.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igDeviceArchive.h"
#include "engine/core/io/igElfFile.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileRequestEvent.h"
#include "engine/core/io/igFileRequestEventList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igPSPSynchronousDeviceArchive.h"
#include "engine/core/io/igProgramFile.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/io/igTrackerScheduler.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igAlarm.h"
#include "engine/core/services/igCallStackTable.h"
#include "engine/core/services/igCallStackTracer.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igLocationTable.h"
#include "engine/core/services/igQueue.h"
#include "engine/core/services/igSoftwareAlarm.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igStringAssetHashTable.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igThread.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core {

// The least asset manager that can be created: its own operations do
// nothing.
class igTestAssetManager : public igAssetManager {
  // Registered like the real classes so that a test can make one through its meta object. The
  // abstract igAssetManager yields nothing when created, so its defaults can only be read from a
  // concrete subclass such as this one.
  IG_DECLARE_META(igTestAssetManager)

 public:
  void preparePlaceholder(igAsset*) override {}
  void releaseAssetData(igAsset*) override {}
  // The plain igAsset is enough here, since it is concrete and can itself be created through its
  // meta object.
  igMetaObject* getAssetMeta() override { return igAsset::getClassMeta(); }
};

IG_DEFINE_META(igTestAssetManager, igAssetManager)

namespace {

// Shared ground for the tests below. create() makes an object in the fixture's pool and notes it
// in made_, while the two static helpers turn a class's registered fields into one string, so that
// a whole layout can be compared with a single expectation.
class CoreCatalogueTest : public testing::ObjectListTestBase {
 protected:
  void SetUp() override {
    testing::igStartObjectListModel();
    // Registration makes objects that live on: before the count starts.
    for (igMetaObject* meta :
         {igPSPSynchronousDeviceArchive::getClassMeta(), igPSPAsynchronousDeviceArchive::getClassMeta(),
          igSynchronousDeviceArchive::getClassMeta(), igAsynchronousDeviceArchive::getClassMeta(),
          igWorkItem::getClassMeta(), igRefCountedFileHandle::getClassMeta(), igStandardQueue::getClassMeta(),
          igSoftwareAlarm::getClassMeta(), igTestAssetManager::getClassMeta(), igAssetLoader::getClassMeta(),
          igAssetPager::getClassMeta(), igAssetRequestPool::getClassMeta(), igElfFile::getClassMeta(),
          igAssetPagerFifo::getClassMeta(), igTrackerScheduler::getClassMeta(), igFileRequestEvent::getClassMeta(),
          igFileRequestEventList::getClassMeta(), igEventTracker::getClassMeta()})
      ASSERT_NE(meta, nullptr);
    // So do the first objects of the thread and string services.
    static bool warmedUp = false;
    // The flag is static because gtest builds a new fixture for each test: the warm-up has to
    // happen once per process, not once per test. Without it the first test to create a queue,
    // alarm, archive or tracker would seem to leave objects behind.
    if (!warmedUp) {
      warmedUp = true;
      // The instances themselves are released at once; what stays is whatever their first creation
      // set up. Asking for igQueue and igAlarm also runs their platform classes, and a new alarm
      // brings a thread with it.
      for (igMetaObject* meta : {igQueue::getClassMeta(), igAlarm::getClassMeta(),
                                 igAsynchronousDeviceArchive::getClassMeta(), igEventTracker::getClassMeta()})
        igObject::releaseIfSet(igMetaObject::createInstance(meta));
    }
    // The base runs last on purpose. Moving it up would place the registration and the warm-up
    // inside the counted part of the test.
    ObjectListTestBase::SetUp();
  }
  igObject* create(igMetaObject* meta) {
    // Creation goes through the meta object and not through a constructor, so an abstract or
    // neutral class can be asked for and the result may be of another class, or null.
    igObject* object = igMetaObject::createInstance(meta, pool_->get());
    // Null is handed back but kept out of made_, so cases that expect no object can use this
    // helper like the others.
    if (object) made_.push_back(object);
    return object;
  }
  // Per field from the index: "name Type", the target class of an object
  // reference after ">", and the settings that differ from the type's own:
  // +construct, -counted, -persistent, reset=N; the size of a struct.
  static std::string fieldShapes(igMetaObject* meta, int from) {
    std::string shapes;
    for (int i = from; i < meta->getMetaFieldCount(); ++i) {
      igMetaField* field = meta->getMetaField(i);
      std::string type = field->getMeta()->getName();
      // Cuts the leading "ig" and the trailing "MetaField" from the type name. For
      // igObjectRefMetaField, 20 characters long, that keeps 20 - 2 - 9 = 9 characters from
      // position 2: "ObjectRef".
      type = type.substr(2, type.size() - 2 - std::string("MetaField").size());
      std::string shape = std::string(field->_fieldName.getString()) + " " + type;
      if (auto* ref = dynamic_cast<igObjectRefMetaField*>(field)) {
        // A reference whose target class is not set shows up as ">?", so it fails the comparison
        // with a readable text instead of dereferencing null.
        shape += std::string(">") + (ref->_metaObject ? ref->_metaObject->getName() : "?");
        if (ref->_construct) shape += " +construct";
        if (!ref->_refCounted) shape += " -counted";
      }
      if (auto* structure = dynamic_cast<igStructMetaField*>(field)) shape += " " + std::to_string(structure->_size);
      if (!field->_persistent) shape += " -persistent";
      // The reset method is compared with that of the field type's own instance, whereas the flags
      // above are compared with fixed values. A type without such an instance gets no reset note.
      // That is why two references to the same class can differ: the loader's _assetManager shows
      // reset=2 and the pager's shows none.
      igMetaField* typeInstance = field->getTypeInstance();
      if (typeInstance && field->_resetMethod != typeInstance->_resetMethod)
        shape += " reset=" + std::to_string(field->_resetMethod);
      // The separator goes in front of each shape but the first, so there is no trailing "; ".
      // When from equals the field count the loop does not run and the result is empty.
      shapes += (i > from ? "; " : "") + shape;
    }
    return shapes;
  }
  // Lists bare names, separated by single spaces, from the given index to the last field.
  // Inherited fields hold the lower indices, so passing the parent's field count leaves just the
  // fields the class adds. As the loop runs to the end, a field appended to the class changes the
  // string as well.
  static std::string fieldNames(igMetaObject* meta, int from) {
    std::string names;
    for (int i = from; i < meta->getMetaFieldCount(); ++i)
      names += std::string(i > from ? " " : "") + meta->getMetaField(i)->_fieldName.getString();
    return names;
  }
};

// Asks for each class by its neutral meta object and looks at the class of what comes back. The
// two archive bases have no platform class to turn into and so yield null, while their synchronous
// and asynchronous children come back as the PSP ones.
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
    // The null case is settled first, because the checks after it read the object's class. ASSERT
    // is used there for the same reason: carrying on with a null object would crash the test run.
    if (!c.yields) {
      EXPECT_EQ(object, nullptr) << c.created->getName();
      continue;
    }
    ASSERT_NE(object, nullptr) << c.created->getName();
    // getMeta() reports the class the object really has, not the one that was asked for, which is
    // what makes the substitution visible.
    EXPECT_STREQ(object->getMeta()->getName(), c.yields);
  }
}

// The write proxy names the class under which an object is saved. Queue and alarm name their
// neutral class; the two PSP archives have no proxy, which the table states as a null neutral
// class.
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
  // _writeProxy is a function pointer that may be null, so it is tested before the call. A missing
  // proxy and one that returns null both count as null here.
  for (const Case& c : cases)
    EXPECT_EQ(c.platform->_writeProxy ? c.platform->_writeProxy() : nullptr, c.neutral) << c.platform->getName();
}

TEST_F(CoreCatalogueTest, AFreshArchiveHasItsDefaultsAndMembers) {
  // The cast relies on the substitution tested above: the object is really an
  // igPSPAsynchronousDeviceArchive. Casting before the null check is harmless, as static_cast
  // keeps a null pointer null.
  auto* archive = static_cast<igAsynchronousDeviceArchive*>(create(igAsynchronousDeviceArchive::getClassMeta()));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->_bufferAlignment, -1);
  EXPECT_EQ(archive->_alignment, -1);
  EXPECT_TRUE(archive->_recursive);
  EXPECT_TRUE(archive->_caseSensitive);
  EXPECT_TRUE(archive->_buildFileIndices);
  // These five members have to exist as soon as the archive is created, without any call to set
  // them up. The scheduler checked after them is different: it stays null until someone assigns
  // it.
  EXPECT_NE(archive->_workList, nullptr);
  EXPECT_NE(archive->_fileIndices, nullptr);
  EXPECT_NE(archive->_fileSizes, nullptr);
  EXPECT_NE(archive->_fileHandles, nullptr);
  EXPECT_NE(archive->_fileSizeFileDescriptor, nullptr);
  EXPECT_EQ(archive->_scheduler, nullptr);
  // A string field that was not set gives a null pointer, not an empty string, so code that reads
  // it must be ready for null.
  EXPECT_EQ(archive->_preName.getString(), nullptr);
  // The scheduler is not counted.
  auto* scheduler = igFileScheduler::instantiateFromPool(pool_->get());
  // This object did not come from create(), so it has to be noted in made_ by hand.
  made_.push_back(scheduler);
  // The count is taken before the archive gets hold of the scheduler, so the later comparison
  // shows what the assignment itself did to it.
  const int count = scheduler->getRefCount();
  // The rule is checked twice: first as the flag on the registered field, then through the effect
  // of a real assignment. The field is looked up on igArchive because that is the class that
  // registers it.
  auto* field = static_cast<igObjectRefMetaField*>(igArchive::_Meta->getMetaFieldByName("_scheduler"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->_refCounted);
  archive->_scheduler = scheduler;
  // Archive and scheduler now point at each other, as two partners would in use, and the
  // scheduler's count must still be the old one.
  scheduler->_archive = archive;
  EXPECT_EQ(scheduler->getRefCount(), count);
  // The back link is undone while both objects still exist, so that the scheduler does not go into
  // the cleanup naming the archive.
  scheduler->_archive = nullptr;
  auto* synchronous = static_cast<igSynchronousDeviceArchive*>(create(igSynchronousDeviceArchive::getClassMeta()));
  ASSERT_NE(synchronous, nullptr);
  EXPECT_TRUE(synchronous->_openNewHandle);
}

// A field's index follows from the order of registration, so these strings pin the order as well
// as the names. Inserting or swapping fields in a class means changing its string here too.
TEST_F(CoreCatalogueTest, FieldsAreRegisteredInCatalogueOrder) {
  // The number of fields that igObject itself contributes. For a class directly below igObject
  // this is the index of its first own field.
  const int object = igMetaObject::getObjectFieldCount();
  EXPECT_EQ(fieldNames(igArchive::getClassMeta(), object),
            "_workList _activated _scheduler _buffer _bufferSize _bufferAlignment _alignment _recursive "
            "_caseSensitive _fileIndices _fileSizes _updateTime _lock");
  // The device archive derives from igArchive, so its own fields start where those of igArchive
  // end.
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
  // One more field lies between the device archive's fields and these two, hence device + 1. Its
  // name is not checked by this comparison.
  EXPECT_EQ(fieldNames(igPSPAsynchronousDeviceArchive::getClassMeta(), device + 1), "_seekStarted _sleepTime");
}

// Both objects are asked for by their neutral class. The casts to igStandardQueue and
// igSoftwareAlarm hold because creation substitutes those classes.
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
  // The thread is made through the same substitution as the queue and the alarm, so it has the
  // platform's class. The null check before it must be an ASSERT, since this line reads through
  // the pointer.
  EXPECT_STREQ(alarm->_thread->getMeta()->getName(), "igPSPThread");
  // A reset leaves the alarm's thread alone.
  igObject* thread = alarm->_thread;
  // Resetting puts fields back to their defaults. Comparing the pointer from before with the one
  // after shows that the thread was neither dropped nor replaced by a new one.
  alarm->resetFields();
  EXPECT_EQ(alarm->_thread, thread);
}

// None of these classes has a proxy, so there is no substitution as with the queue and the alarm:
// a concrete class yields itself and an abstract one yields null.
TEST_F(CoreCatalogueTest, AssetProgramAndTrackerClassesHaveTheirParentsAndProxies) {
  struct Case {
    igMetaObject* meta;
    const char* parent;
    bool abstract;
    const char* yields;  // what creating it gives; null: nothing
  } cases[] = {
      {igAssetManager::getClassMeta(), "igObject", true, nullptr},
      {igAssetLoader::getClassMeta(), "igObject", true, nullptr},
      {igAssetPager::getClassMeta(), "igObject", true, nullptr},
      {igAssetPagerFifo::getClassMeta(), "igAssetPager", false, "igAssetPagerFifo"},
      {igTrackerScheduler::getClassMeta(), "igFileScheduler", false, "igTrackerScheduler"},
      {igFileRequestEvent::getClassMeta(), "igObject", false, "igFileRequestEvent"},
      {igFileRequestEventList::getClassMeta(), "igObjectList", false, "igFileRequestEventList"},
      {igAssetLoaderList::getClassMeta(), "igObjectList", false, "igAssetLoaderList"},
      {igAsset::getClassMeta(), "igObject", false, "igAsset"},
      {igAssetList::getClassMeta(), "igObjectList", false, "igAssetList"},
      {igAssetPool::getClassMeta(), "igObjectPool", false, "igAssetPool"},
      {igAssetRequest::getClassMeta(), "igObject", false, "igAssetRequest"},
      {igAssetRequestList::getClassMeta(), "igObjectList", false, "igAssetRequestList"},
      {igAssetRequestPool::getClassMeta(), "igObjectPool", false, "igAssetRequestPool"},
      {igStringAssetHashTable::getClassMeta(), "igStringObjectHashTable", false, "igStringAssetHashTable"},
      {igProgramFile::getClassMeta(), "igObject", false, "igProgramFile"},
      {igElfFile::getClassMeta(), "igProgramFile", false, "igElfFile"},
      {igCallStackTable::getClassMeta(), "igObject", false, "igCallStackTable"},
      {igCallStackTracer::getClassMeta(), "igUnsignedIntListNoClean", false, "igCallStackTracer"},
      {igLocationTable::getClassMeta(), "igObject", false, "igLocationTable"},
      {igEventTracker::getClassMeta(), "igObject", false, "igEventTracker"},
  };
  for (const Case& c : cases) {
    // Everything below reads through c.meta, so a missing class ends the test here. The later
    // comparisons use EXPECT, which lets one run report several wrong classes.
    ASSERT_NE(c.meta, nullptr);
    EXPECT_STREQ(c.meta->_parent->getName(), c.parent) << c.meta->getName();
    EXPECT_EQ(c.meta->_abstractState, c.abstract) << c.meta->getName();
    // An abstract class without an abstract proxy has no other class to offer, which is why the
    // abstract rows expect null from create().
    EXPECT_EQ(c.meta->_abstractProxy, nullptr) << c.meta->getName();
    EXPECT_EQ(c.meta->_writeProxy, nullptr) << c.meta->getName();
    igObject* object = create(c.meta);
    if (!c.yields) {
      EXPECT_EQ(object, nullptr) << c.meta->getName();
      continue;
    }
    ASSERT_NE(object, nullptr) << c.meta->getName();
    EXPECT_STREQ(object->getMeta()->getName(), c.yields);
  }
  // The lists and pools name their elements.
  EXPECT_EQ(static_cast<igObjectList*>(create(igAssetList::getClassMeta()))->getElementMeta(), igAsset::_Meta);
  // An element class may be abstract: igAssetLoader cannot be created itself, yet its list still
  // names it as the class of its elements.
  EXPECT_EQ(static_cast<igObjectList*>(create(igAssetLoaderList::getClassMeta()))->getElementMeta(),
            igAssetLoader::_Meta);
  EXPECT_EQ(static_cast<igObjectList*>(create(igAssetRequestList::getClassMeta()))->getElementMeta(),
            igAssetRequest::_Meta);
  EXPECT_EQ(static_cast<igObjectList*>(create(igFileRequestEventList::getClassMeta()))->getElementMeta(),
            igFileRequestEvent::_Meta);
  // Program files never reach an IGB file.
  EXPECT_FALSE(igProgramFile::_Meta->_persistent);
  // The flag is checked on the derived class too, because each meta object carries its own.
  EXPECT_FALSE(igElfFile::_Meta->_persistent);
}

// Compares complete field lists in the notation of fieldShapes. For example "_assetManager
// ObjectRef>igAssetManager -counted reset=2" is a reference to an igAssetManager that does not
// hold a count on it and whose reset method is 2 where the type's own is something else.
TEST_F(CoreCatalogueTest, AssetProgramAndTrackerFieldsAreRegisteredInOrder) {
  // The classes in the table sit directly below igObject, so one start index serves them all.
  // Classes further down are compared after the loop, each starting at its parent's field count.
  const int object = igMetaObject::getObjectFieldCount();
  struct Case {
    igMetaObject* meta;
    // The full expected text, in order and with exact separators. A setting that equals the usual
    // one is not written, so a missing "+construct" is a statement too: such a reference stays
    // null in a fresh object.
    const char* shapes;
  } cases[] = {
      {igAssetManager::getClassMeta(),
       "_logicalNameHashTable ObjectRef>igStringAssetHashTable +construct; "
       "_filenameHashTable ObjectRef>igStringAssetHashTable +construct; _assetPager ObjectRef>igAssetPager; "
       "_assetLoaderExtensionList ObjectRef>igStringRefList +construct; "
       "_assetLoaderList ObjectRef>igAssetLoaderList +construct; "
       "_assetRequestList ObjectRef>igAssetRequestList +construct; _assetUnloadList ObjectRef>igAssetList +construct; "
       "_assetUnloadPurgeList ObjectRef>igBoolList +construct; _unloadPerUpdateCount Int; "
       "_assetRequestPool ObjectRef>igAssetRequestPool +construct; _assetPool ObjectRef>igAssetPool +construct; "
       "_catchallPlaceholderLogicalName String; _catchallPlaceholderHashValue UnsignedInt; "
       "_defaultCatchallPlaceholder ObjectRef>igAsset; _activated Bool"},
      {igAssetLoader::getClassMeta(), "_assetManager ObjectRef>igAssetManager -counted reset=2"},
      {igAssetPager::getClassMeta(), "_assetManager ObjectRef>igAssetManager -counted"},
      {igAsset::getClassMeta(),
       "_filename String; _logicalNameUsageList ObjectRef>igStringRefList +construct; _placeholderLogicalName String; "
       "_placeholderHashValue UnsignedInt; _assetMemoryPool ObjectRef>igMemoryPool reset=2; _assetSize Int; "
       "_lastAccessTimestamp Int; _accessCount UnsignedInt"},
      {igAssetRequest::getClassMeta(),
       "_logicalNameList ObjectRef>igStringRefList +construct; _placeholderLogicalName String; "
       "_loader ObjectRef>igAssetLoader reset=2; _filename String; _target String; "
       "_assetMemoryPool ObjectRef>igMemoryPool reset=2; _state Enum; _requiredNativeMemorySize UnsignedInt; "
       "_fileReadBuffer MemoryRef; _fileReadBufferMemoryPool ObjectRef>igMemoryPool reset=2; "
       "_fileDescriptor ObjectRef>igFileDescriptor reset=2; _asset ObjectRef>igAsset reset=2"},
      {igFileRequestEvent::getClassMeta(),
       "_filename String; _time Long; _size UnsignedLong; _offset UnsignedLong; _action String"},
      {igProgramFile::getClassMeta(), "_fileName String -persistent; _file ObjectRef>igFile -persistent"},
      {igCallStackTable::getClassMeta(),
       "_capacity Int; _hashCapacity Int; _callStacks ObjectRef>igUnsignedIntListNoClean +construct; "
       "_hashIndex ObjectRef>igIntListNoClean"},
      {igLocationTable::getClassMeta(),
       "_capacity Int; _hashCapacity Int; _locations ObjectRef>igUnsignedIntListNoClean +construct; "
       "_hashIndex ObjectRef>igIntListNoClean +construct; _symbolNames ObjectRef>igStringTable +construct; "
       "_sourceFileNames ObjectRef>igStringTable +construct"},
      {igEventTracker::getClassMeta(),
       "_flags Int; _eventTypeFilterFlags UnsignedInt; _memoryFieldFilterFlags UnsignedInt; "
       "_markerTypeFilterFlags UnsignedInt; _notificationTypeFilterFlags UnsignedInt; "
       "_notificationCodeFilterFlags UnsignedInt; _capacity Int; _count Int; _detachAllocationsCounter Int "
       "-persistent; "
       "_names ObjectRef>igStringTable +construct; _groups ObjectRef>igStringTable +construct; "
       "_classNames ObjectRef>igStringTable +construct; _memberNames ObjectRef>igStringTable +construct; "
       "_annotations ObjectRef>igStringTable +construct; _sourceFileNames ObjectRef>igStringTable +construct; "
       "_callStacks ObjectRef>igCallStackTable +construct; _locations ObjectRef>igLocationTable +construct; "
       "_eventRecords ObjectRef>igCharListNoClean +construct; _hashIndex ObjectRef>igIntListNoClean +construct; "
       "_codeReferenceAddress UnsignedInt; _callStackTracer ObjectRef>igCallStackTracer +construct -persistent; "
       "_eventFormatOffsets IntArray; _defaultMemoryEventFormat String -persistent; _eventTypeNameOffsets IntArray; "
       "_markerTypeNameOffsets IntArray; _notificationTypeNameOffsets IntArray; "
       "_notificationCodeNameOffsets IntArray; _formatBuffer CharArray -persistent; _eventTag CharArray -persistent; "
       "_eventTagOffset Int -persistent; _eventClassName CharArray -persistent; "
       "_eventClassNameOffset Int -persistent; _lock ObjectRef>igSemaphore -persistent; _enableLock Bool -persistent; "
       "_useGlobalLock Bool -persistent"},
  };
  // EXPECT keeps the loop going, so one run shows the differences of each class that changed.
  for (const Case& c : cases) EXPECT_EQ(fieldShapes(c.meta, object), c.shapes) << c.meta->getName();
  // The ELF reader's fields follow the program file's.
  EXPECT_EQ(fieldShapes(igElfFile::getClassMeta(), igProgramFile::_Meta->getMetaFieldCount()),
            "_header Struct 52 -persistent; _sectionHeaderStringTableSize Int -persistent; "
            "_sectionHeaderStringTable Struct 4 -persistent; _sectionHeaderCount Int -persistent; "
            "_sectionHeaders Struct 4 -persistent; _symbolStringTableSize Int -persistent; "
            "_symbolStringTable Struct 4 -persistent; _symbolCount Int -persistent; _symbols Struct 4 -persistent");
  // The FIFO pager's fields follow the pager's.
  EXPECT_EQ(fieldShapes(igAssetPagerFifo::getClassMeta(), igAssetPager::_Meta->getMetaFieldCount()),
            "_assetList ObjectRef>igAssetList +construct; _pagingOutList ObjectRef>igBoolList +construct");
  // The tracker scheduler's fields follow the scheduler's.
  EXPECT_EQ(fieldShapes(igTrackerScheduler::getClassMeta(), igFileScheduler::_Meta->getMetaFieldCount()),
            "_lineList ObjectRef>igStringRefList +construct; _target String; _filename String");
  // The asset pool is the eleventh field but lies first in memory.
  igMetaObject* manager = igAssetManager::_Meta;
  // Index object + 10 is _assetPool and index object is _logicalNameHashTable. The comparison of
  // their offsets shows that registration order and memory layout are separate things: sorting the
  // fields by offset would give another order than the catalogue's.
  EXPECT_LT(manager->getMetaField(object + 10)->_offset, manager->getMetaField(object)->_offset);
  // The tracker's fixed rows have their sizes.
  igMetaObject* tracker = igEventTracker::_Meta;
  // The count is in elements, not bytes: 32 for _eventFormatOffsets means 32 ints, while 8196 for
  // _formatBuffer means 8196 characters.
  struct Row {
    const char* name;
    int count;
  } rows[] = {{"_eventFormatOffsets", 32},
              {"_eventTypeNameOffsets", 32},
              {"_markerTypeNameOffsets", 32},
              {"_notificationTypeNameOffsets", 16},
              {"_notificationCodeNameOffsets", 64},
              {"_formatBuffer", 8196},
              {"_eventTag", 256},
              {"_eventClassName", 256}};
  for (const Row& row : rows) {
    // Looked up by name so that the rows do not depend on field indices. A misspelt or renamed
    // field gives null and stops the test before the casts below.
    igMetaField* field = tracker->getMetaFieldByName(row.name);
    ASSERT_NE(field, nullptr) << row.name;
    // Two field types carry a _num, and the dynamic_cast picks between them. Whatever is not an
    // int array is taken to be a char array without a further check, so a new row must be one of
    // these two types.
    const int num = dynamic_cast<igIntArrayMetaField*>(field) ? static_cast<igIntArrayMetaField*>(field)->_num
                                                              : static_cast<igCharArrayMetaField*>(field)->_num;
    EXPECT_EQ(num, row.count) << row.name;
  }
}

// Shows in real objects what the field lists promise: references marked +construct are filled on
// creation, the others start out null.
TEST_F(CoreCatalogueTest, FreshAssetClassesHaveTheirDefaultsAndMembers) {
  // The test subclass stands in for igAssetManager, which is abstract and would yield null.
  auto* manager = static_cast<igAssetManager*>(create(igTestAssetManager::getClassMeta()));
  ASSERT_NE(manager, nullptr);
  // The element type is spelled out because the members point to different classes, and a bare
  // brace list could not settle on one type. These nine are the manager's +construct references;
  // the pager and the default placeholder, checked below, are not marked so.
  for (igObject* member : std::initializer_list<igObject*>{
           manager->_logicalNameHashTable, manager->_filenameHashTable, manager->_assetLoaderExtensionList,
           manager->_assetLoaderList, manager->_assetRequestList, manager->_assetUnloadList,
           manager->_assetUnloadPurgeList, manager->_assetRequestPool, manager->_assetPool})
    EXPECT_NE(member, nullptr);
  // The default is 1 and not 0, so it has to come from the class's own field settings and not from
  // zeroed memory.
  EXPECT_EQ(manager->_unloadPerUpdateCount, 1);
  EXPECT_EQ(manager->_assetPager, nullptr);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder, nullptr);
  EXPECT_FALSE(manager->_activated);
  auto* asset = static_cast<igAsset*>(create(igAsset::getClassMeta()));
  ASSERT_NE(asset, nullptr);
  // The usage list is there from the start, while the file name and the memory pool remain null
  // until they are assigned.
  EXPECT_NE(asset->_logicalNameUsageList, nullptr);
  EXPECT_EQ(asset->_filename.getString(), nullptr);
  EXPECT_EQ(asset->_assetMemoryPool, nullptr);
  EXPECT_EQ(asset->_accessCount, 0u);
  auto* request = static_cast<igAssetRequest*>(create(igAssetRequest::getClassMeta()));
  ASSERT_NE(request, nullptr);
  EXPECT_NE(request->_logicalNameList, nullptr);
  // A new request starts idle, with neither a loader nor an asset attached.
  EXPECT_EQ(request->_state, igAssetRequest::kIdle);
  EXPECT_EQ(request->_loader, nullptr);
  EXPECT_EQ(request->_asset, nullptr);
  auto* elf = static_cast<igElfFile*>(create(igElfFile::getClassMeta()));
  ASSERT_NE(elf, nullptr);
  // Creating the reader opens nothing: the file reference inherited from igProgramFile is still
  // null.
  EXPECT_EQ(elf->_file, nullptr);
}

TEST_F(CoreCatalogueTest, AFreshEventTrackerHasItsDefaultsAndTables) {
  auto* tracker = static_cast<igEventTracker*>(create(igEventTracker::getClassMeta()));
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(tracker->_flags, 0);
  // The five filter words start with all 32 bits set. A tracker whose memory was merely zeroed
  // would fail here.
  for (unsigned int filter :
       {tracker->_eventTypeFilterFlags, tracker->_memoryFieldFilterFlags, tracker->_markerTypeFilterFlags,
        tracker->_notificationTypeFilterFlags, tracker->_notificationCodeFilterFlags})
    EXPECT_EQ(filter, 0xFFFFFFFFu);
  // Both offsets start at -1, which cannot be mistaken for offset 0, the first position.
  EXPECT_EQ(tracker->_eventTagOffset, -1);
  EXPECT_EQ(tracker->_eventClassNameOffset, -1);
  EXPECT_TRUE(tracker->_enableLock);
  EXPECT_FALSE(tracker->_useGlobalLock);
  // Locking is enabled by default, yet there is no semaphore so far: _lock is not marked
  // +construct, so code that uses it must reckon with null.
  EXPECT_EQ(tracker->_lock, nullptr);
  // The eleven references that the field list marks +construct, again with the element type
  // spelled out because their classes differ.
  for (igObject* member : std::initializer_list<igObject*>{
           tracker->_names, tracker->_groups, tracker->_classNames, tracker->_memberNames, tracker->_annotations,
           tracker->_sourceFileNames, tracker->_callStacks, tracker->_locations, tracker->_eventRecords,
           tracker->_hashIndex, tracker->_callStackTracer})
    EXPECT_NE(member, nullptr);
  // The loop above only records a null member and goes on, so the pointer is asserted once more
  // before it is read through.
  ASSERT_NE(tracker->_callStacks, nullptr);
  EXPECT_NE(tracker->_callStacks->_callStacks, nullptr);
  // The nested tables are built along with the tracker, but the call stack table leaves its hash
  // index null, in contrast to the location table, whose hash index is marked +construct.
  EXPECT_EQ(tracker->_callStacks->_hashIndex, nullptr);
  ASSERT_NE(tracker->_locations, nullptr);
  EXPECT_NE(tracker->_locations->_symbolNames, nullptr);
  EXPECT_NE(tracker->_locations->_sourceFileNames, nullptr);
}

// Only the relative order counts. Indices such as 5, 9, 12 would pass with gaps between them,
// while 5, 12, 9 would fail at the third class.
TEST_F(CoreCatalogueTest, TheCoreRegistersItsFirstServiceClassesInOrder) {
  const char* const order[] = {"igStackMemoryPool", "igUnsignedIntListNoClean", "igStringTable",   "igSymbolTable",
                               "igCallStackTable",  "igCallStackTracer",        "igLocationTable", "igEventTracker"};
  // Starts below the lowest index, so that a first class with index 0 is accepted too.
  int previous = -1;
  for (const char* name : order) {
    // Found by name and not through getClassMeta(), so the lookup itself registers nothing through
    // the class. A class that is not yet known gives null and ends the test before its index is
    // read.
    igMetaObject* meta = igMetaObject::findMetaObject(name);
    ASSERT_NE(meta, nullptr) << name;
    EXPECT_GT(meta->_index, previous) << name;
    previous = meta->_index;
  }
}

}  // namespace
}  // namespace Gap::Core
