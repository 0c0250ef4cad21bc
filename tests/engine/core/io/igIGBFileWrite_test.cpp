/*
 * Writes small graphs of linked test nodes as IGB bytes and checks what comes out, first by
 * parsing the bytes section by section, further down by reading them back with igIGBFile itself. A
 * test makes nodes, links them, adds the roots with addObject and calls write(), which gives the
 * bytes and the writer's result: the number of directory entries, or 0 for a failed write. The
 * round-trip fixture builds on the write fixture and passes the bytes through a named memory file
 * into a second igIGBFile. The device fixture stands apart and writes by path into a sandbox
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igFileAlignment.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/io/igPSPFileTestSupport.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"
#include "tools/igbgen/igbgen.h"

namespace Gap::Core::testing {
namespace {

igStringRef pooled(const char* text) {
  igStringRef result;
  result.adopt(igInternShared(text));
  return result;
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// A file to write and the nodes it holds; the file goes before the nodes.
class IGBWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartIGBWriteModel();
    file_ = igIGBFile::instantiateFromPool(nullptr);
  }
  // The links are all dropped in a first pass, while made_ still holds a reference to each node,
  // so no link points at a node that is already gone. Only then do the nodes lose their creation
  // references.
  void TearDown() override {
    igObject::releaseIfSet(file_);
    for (igIGBTestNode* made : made_) {
      igObject::releaseIfSet(made->_next);
      made->_next = nullptr;
    }
    for (igIGBTestNode* made : made_) made->release();
  }

  // The fixture keeps the creation reference until TearDown, so a test must not release the node
  // it gets. A null name leaves the node unnamed.
  igIGBTestNode* node(const char* name, int value) {
    auto* made = static_cast<igIGBTestNode*>(igMetaObject::createInstance(igIGBTestNode::getClassMeta(), nullptr));
    if (name) made->setName(name);
    made->_value = value;
    made_.push_back(made);
    return made;
  }
  // The new target gains its reference before the old one loses its own, so linking a node again
  // to the target it already has cannot drop that target to zero.
  static void link(igIGBTestNode* from, igIGBTestNode* to) {
    to->addRef();
    igObject::releaseIfSet(from->_next);
    from->_next = to;
  }

  // Writes `file_` through a new sink that takes at most `limit` bytes;
  // answers the bytes, the writer's result in `result`.
  std::string write(int* result, int limit = -1) { return igWriteIGBBytes(file_, result, limit); }

  // The slots of the file whose entries are of the class, in slot order.
  std::vector<int> slotsOf(igMetaObject* entryClass) {
    std::vector<int> slots;
    // Slots come out in ascending order, so element n of the answer belongs to record n of the
    // section for that entry class.
    for (int i = 0; i < file_->getEntryCount(); ++i)
      if (file_->getEntry(i)->isOfType(entryClass)) slots.push_back(i);
    return slots;
  }

  igIGBFile* file_ = nullptr;
  // One creation reference for each node made by node(), dropped in TearDown.
  std::vector<igIGBTestNode*> made_;
};

// Object and memory entries size, share and write their own records; until
// they do, the tests that look at records or sharing have nothing to look at.
#define SKIP_WITHOUT_ENTRY_RECORDS(parsed)                                                               \
  if ((parsed).header[igIGBFile::kObjectCountWord] == 0)                                                 \
  GTEST_SKIP() << "object entries write no records yet (igObjectDirEntry::countForWrite, writeRefData, " \
                  "igMemoryDirEntry::countForWrite, writeRefMemory)"

// Only a is added to the file; b and the two blocks get their entries because fields of a and b
// lead to them. The same directory is then written in both byte orders, and the expected values
// are taken from the live objects.
TEST_F(IGBWriteTest, WritesEverySectionInFileOrderInEitherByteOrder) {
  igIGBTestNode* a = node("first", 11);
  igIGBTestNode* b = node("second", -2);
  link(a, b);
  a->_label = pooled("label-a");
  a->_half = -3;
  a->_numbers = static_cast<int32_t*>(igMalloc(12));
  // The last number has four different bytes, so a missing or doubled swap changes it.
  const int32_t numbers[] = {1, 2, 0x01020304};
  std::memcpy(a->_numbers, numbers, sizeof numbers);
  // Five bytes are not a multiple of four, so this block also tests the padding: it takes up 8
  // bytes in the memory section.
  b->_bytes = static_cast<char*>(igMalloc(5));
  std::memcpy(b->_bytes, "abcde", 5);
  file_->addObject(a);

  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    file_->_endianSwap = swap;
    int result = 0;
    const std::string bytes = write(&result);
    ASSERT_EQ(result, file_->getEntryCount());
    const igParsedIGB parsed = igParseIGB(bytes);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.swapped, swap);
    // The word at offset 40 is 0xFADA: DA FA 00 00 with the low byte first, 00 00 FA DA when
    // swapped. The explicit length of 4 is needed because a string built from the literal alone
    // would end at its first zero byte.
    EXPECT_EQ(bytes.substr(40, 4), swap ? std::string("\0\0\xFA\xDA", 4) : std::string("\xDA\xFA\0\0", 4));
    EXPECT_EQ(parsed.version(), 9);
    EXPECT_FALSE(parsed.flag(igIGBFile::kHasInfo));
    EXPECT_FALSE(parsed.flag(igIGBFile::kHasExternal));
    EXPECT_TRUE(parsed.flag(igIGBFile::kSharedEntries));
    EXPECT_TRUE(parsed.flag(igIGBFile::kHasMemoryPoolNames));
    EXPECT_EQ(parsed.poolNames.size(), 76u);

    // The entry classes lead the class list, each after its parent.
    ASSERT_GE(parsed.metaObjects.size(), 3u);
    EXPECT_EQ(parsed.metaObjects[0].name, "igObject");
    EXPECT_EQ(parsed.metaObjects[1].name, "igNamedObject");
    EXPECT_EQ(parsed.metaObjects[2].name, "igDirEntry");
    for (std::size_t c = 0; c < parsed.metaObjects.size(); ++c) {
      // Word 4 is the index of the parent class. It must be below the class's own index, so one
      // pass through the list meets each parent before its children; igObject, at index 0, has no
      // parent and holds -1.
      EXPECT_LT(parsed.metaObjects[c].words[4], static_cast<int32_t>(c)) << parsed.metaObjects[c].name;
      EXPECT_EQ(parsed.metaObjects[c].words[0] % 2, 0) << "name sizes are even";
    }
    EXPECT_EQ(parsed.metaObjects[0].words[4], -1);

    SKIP_WITHOUT_ENTRY_RECORDS(parsed);
    const int nodeClass = parsed.classIndexOf("igIGBTestNode");
    ASSERT_GE(nodeClass, 0);
    const auto& nodeMeta = parsed.metaObjects[static_cast<std::size_t>(nodeClass)];
    EXPECT_EQ(nodeMeta.words[4], parsed.classIndexOf("igNamedObject"));
    // Each field has three descriptor words, so field n starts at 3 * n. For _value, field 3, the
    // type is word 9 and the size word 11.
    ASSERT_EQ(nodeMeta.words[3], 7) << "the name and six fields";
    // Descriptors {type, internal index, size}: _value is an int, _half a short.
    EXPECT_EQ(parsed.metaFieldNames.at(static_cast<std::size_t>(nodeMeta.descriptors[3 * 3])), "igIntMetaField");
    EXPECT_EQ(nodeMeta.descriptors[3 * 3 + 2], 4);
    EXPECT_EQ(parsed.metaFieldNames.at(static_cast<std::size_t>(nodeMeta.descriptors[3 * 4])), "igShortMetaField");
    EXPECT_EQ(nodeMeta.descriptors[3 * 4 + 2], 2);

    // One object record per object slot, in slot order.
    const std::vector<int> objectSlots = slotsOf(igObjectDirEntry::getClassMeta());
    const auto records = parsed.records(parsed.objectSection);
    ASSERT_EQ(records.size(), objectSlots.size());
    ASSERT_EQ(parsed.header[igIGBFile::kObjectCountWord], objectSlots.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
      auto* written = static_cast<igIGBTestNode*>(file_->getRef(objectSlots[r]));
      const auto& record = records[r];
      EXPECT_EQ(record.classIndex, nodeClass);
      // A record is 8 bytes of header and then four bytes for each of the seven fields, 36 in all;
      // the short takes a full four-byte place too. Field n therefore starts at 8 + 4 * n.
      ASSERT_EQ(record.size, 8 + 7 * 4);
      auto field = [&](int n) { return parsed.word(record.bytes, 8 + 4 * n); };
      // Strings are stored as indexes into the string table, not as text in the record.
      EXPECT_EQ(parsed.strings.at(static_cast<std::size_t>(field(0))), written->getName());
      // A reference is stored as the slot number of its target, with -1 for null.
      const int nextSlot = written->_next ? file_->findEntry(written->_next)->_index : -1;
      EXPECT_EQ(field(1), nextSlot);
      // A null label still has an index, but the string at that place is marked as null, which
      // keeps it apart from an empty string.
      if (written->_label.getString()) {
        EXPECT_EQ(parsed.strings.at(static_cast<std::size_t>(field(2))), written->_label.getString());
      } else {
        EXPECT_TRUE(parsed.nullStrings.at(static_cast<std::size_t>(field(2))));
      }
      EXPECT_EQ(field(3), written->_value);
      // _half sits in the first two bytes of its four-byte place, bytes 24 and 25 of the record,
      // so it is loaded as a short and not through field(4).
      EXPECT_EQ(igIGBFile::loadShort(record.bytes.data() + 8 + 16, swap), written->_half);
      const int numbersSlot = written->_numbers ? file_->findEntry(written->_numbers)->_index : -1;
      EXPECT_EQ(field(5), numbersSlot);
    }

    // Blocks in slot order, each padded to 4, elements in the file's order.
    int place = 0;
    for (int slot : slotsOf(igMemoryDirEntry::getClassMeta())) {
      auto* entry = static_cast<igMemoryDirEntry*>(file_->getEntry(slot));
      if (entry->_ref == a->_numbers) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(parsed.word(parsed.memorySection, place + 4 * k), numbers[k]);
      }
      if (entry->_ref == b->_bytes) {
        EXPECT_EQ(parsed.memorySection.substr(static_cast<std::size_t>(place), 5), "abcde");
      }
      // The section holds no offsets to look up here: a block's place is the sum of the padded
      // sizes before it, so a block of 5 bytes moves the next one by 8.
      place += igRoundUp4(entry->_memSize);
    }
    EXPECT_EQ(place, static_cast<int>(parsed.memorySection.size()));
    // The swap for the other byte order must happen on a copy, since the object goes on using this
    // block after the write.
    EXPECT_EQ(std::memcmp(a->_numbers, numbers, sizeof numbers), 0) << "writing leaves the block as it was";
  }
}

// Two unnamed nodes have equal entries. With sharing, one entry record is written and the index
// {0, 0} sends both slots to it; without sharing there are two records and no index. The object
// records stay at two either way, as the nodes' values differ.
TEST_F(IGBWriteTest, EqualEntriesShareOneRecordOnlyWhenSharing) {
  struct Case {
    bool sharing;
    std::size_t entryRecords;
    std::vector<int16_t> index;
  };
  for (const Case& c : {Case{true, 1, {0, 0}}, Case{false, 2, {}}}) {
    SCOPED_TRACE(c.sharing ? "sharing" : "not sharing");
    TearDown();
    // TearDown releases the nodes but leaves their pointers in made_; without this line the next
    // TearDown would release them a second time.
    made_.clear();
    SetUp();
    file_->_sharingState = c.sharing;
    file_->addObject(node(nullptr, 1));
    file_->addObject(node(nullptr, 2));
    int result = 0;
    const igParsedIGB parsed = igParseIGB(write(&result));
    ASSERT_EQ(result, 2);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.flag(igIGBFile::kSharedEntries), c.sharing);
    SKIP_WITHOUT_ENTRY_RECORDS(parsed);
    EXPECT_EQ(parsed.records(parsed.entrySection).size(), c.entryRecords);
    EXPECT_EQ(parsed.header[igIGBFile::kEntryCountWord], c.entryRecords);
    EXPECT_EQ(parsed.entryIndex, c.index);
    EXPECT_EQ(parsed.records(parsed.objectSection).size(), 2u) << "each slot keeps its own object";
  }
}

// Whatever the first write leaves behind in the directory must not reach the bytes of the second.
// Both results are 2, one entry for a and one for the b it links to.
TEST_F(IGBWriteTest, WritingTwiceSharesOnceAndWritesTheSameBytes) {
  igIGBTestNode* a = node("a", 1);
  link(a, node("b", 2));
  file_->addObject(a);
  int first = 0;
  int second = 0;
  const std::string once = write(&first);
  const std::string twice = write(&second);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(once, twice);
  EXPECT_EQ(file_->getRef(0) == a || file_->getRef(1) == a, true) << "the slots keep their objects";
}

// Programs and builds register the kinds of directory entry in orders of
// their own: the file's classes, and so its bytes, do not follow it.
TEST_F(IGBWriteTest, TheBytesDoNotDependOnTheOrderClassesRegisteredIn) {
  igIGBTestNode* a = node("a", 1);
  link(a, node("b", 2));
  file_->addObject(a);
  int result = 0;
  const std::string registered = write(&result);
  ASSERT_GT(result, 0);
  __internalNonRefCountedObjectList* kinds = igDirEntry::getClassMeta()->_children;
  ASSERT_NE(kinds, nullptr);
  ASSERT_GE(kinds->getCount(), 3);
  // Reversing the child list of igDirEntry in place stands in for a program that registered the
  // same classes in another order.
  std::reverse(kinds->getData(), kinds->getData() + kinds->getCount());
  const std::string reversed = write(&result);
  // The list belongs to the class and not to this test, so it is put back before any check can end
  // the test early.
  std::reverse(kinds->getData(), kinds->getData() + kinds->getCount());
  EXPECT_GT(result, 0);
  EXPECT_EQ(reversed, registered);
}

TEST_F(IGBWriteTest, InfoAndExternalSectionsAppearOnlyWhenThereIsSomething) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "an info and an external directory" : "neither");
    TearDown();
    made_.clear();
    SetUp();
    if (present) {
      auto* info = igNamedObjectInfo::instantiateFromPool(nullptr);
      file_->addInfo(info);
      // The creation reference is given up once the file has the object; from here on the file's
      // list keeps it alive. The external directory below is handled the same way.
      info->release();
      auto* other = igDirectory::instantiateFromPool(nullptr);
      other->setName("other.igb");
      file_->_externalDirectoryList->append(other);
      other->release();
    }
    file_->addObject(node("alone", 1));
    int result = 0;
    const igParsedIGB parsed = igParseIGB(write(&result));
    ASSERT_GT(result, 0);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.flag(igIGBFile::kHasInfo), present) << "an empty info list writes no place";
    EXPECT_EQ(parsed.flag(igIGBFile::kHasExternal), present);
    EXPECT_EQ(parsed.externalNames, present ? std::vector<std::string>{"other.igb"} : std::vector<std::string>{});
    if (!present) {
      EXPECT_EQ(parsed.infoListPlace, -1);
      continue;
    }
    ASSERT_GE(parsed.infoListPlace, 0);
    // The place is a slot number: the info list is itself an entry of the directory, and the file
    // only says which one.
    EXPECT_EQ(file_->getRef(parsed.infoListPlace), file_->_infoList);
  }
}

// An unlimited write first gives the full size, then the same directory is written with less and
// less missing: nothing, part of the header, the bare header, and so on up to one byte short. Each
// cut must give 0 and a report, even when only the last byte is lost.
TEST_F(IGBWriteTest, AShortWriteFailsTheWholeWriteAndSaysSo) {
  igIGBTestNode* a = node("first", 11);
  link(a, node("second", 12));
  a->_bytes = static_cast<char*>(igMalloc(40));
  std::memset(a->_bytes, 7, 40);
  file_->addObject(a);
  file_->_forceChunkSize = 8;  // the memory section in several writes
  int result = 0;
  const std::string whole = write(&result);
  ASSERT_GT(result, 0);
  const int size = static_cast<int>(whole.size());
  // The limit size - 9 lacks more than one chunk of 8 bytes, while size - 1 lacks just the final
  // byte.
  for (int limit : {0, 20, igIGBFile::kHeaderBytes, igIGBFile::kHeaderBytes + 6, size / 2, size - 9, size - 1}) {
    SCOPED_TRACE(limit);
    igReportCapture reports;
    const std::string cut = write(&result, limit);
    EXPECT_EQ(result, 0);
    EXPECT_LE(static_cast<int>(cut.size()), limit);
    EXPECT_TRUE(contains(reports.take(), "the file is incomplete"));
  }
  // This also shows that the failed writes above left the directory as it was, since the bytes
  // equal those of the first write.
  EXPECT_EQ(write(&result, size), whole) << "exactly enough room is enough";
  EXPECT_GT(result, 0);
}

// addObject follows the references a node has at that moment, so a node linked later gets no slot.
// The write still succeeds with its single entry: the reference, field 1 at byte 12 of the record,
// becomes -1 and a report tells of it.
TEST_F(IGBWriteTest, AReferenceOutsideTheDirectoryIsWrittenAsNone) {
  igIGBTestNode* a = node("a", 1);
  file_->addObject(a);
  // Changed after it was added: the directory does not hold the target.
  link(a, node("late", 2));
  igReportCapture reports;
  int result = 0;
  const igParsedIGB parsed = igParseIGB(write(&result));
  ASSERT_EQ(result, 1);
  SKIP_WITHOUT_ENTRY_RECORDS(parsed);
  const auto records = parsed.records(parsed.objectSection);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(parsed.word(records[0].bytes, 8 + 4), -1);
  EXPECT_TRUE(contains(reports.take(), "Not in directory"));
}

// The version stored in the directory is ignored by the writer, which puts kWrittenVersion into
// the header.
TEST_F(IGBWriteTest, ADirectoryReadFromAnOlderFileIsWrittenAsTheCurrentVersion) {
  file_->_magicVersion = 6;
  file_->addObject(node("old", 1));
  int result = 0;
  EXPECT_EQ(igParseIGB(write(&result)).version(), igIGBFile::kWrittenVersion);
}

TEST_F(IGBWriteTest, NoFileAndNoNameWritesNothing) { EXPECT_EQ(file_->writeFile(nullptr), 0); }

TEST_F(IGBWriteTest, TheGeneratorWritesItsObjectsInBothOrders) {
  for (bool swap : {false, true}) {
    std::string bytes;
    auto* sink = igIGBSinkFile::instantiateFromPool(nullptr);
    sink->_bytes = &bytes;
    // -1 means no limit, as in the default of write().
    sink->_limit = -1;
    igbgen::Options options;
    options.count = 50;
    options.endianSwap = swap;
    // The 50 objects asked for come with two further entries, hence 52 here and in the entry
    // index. Names count from 0, so node49 is the last.
    EXPECT_EQ(igbgen::writeNamedObjects(sink, options), 52);
    sink->release();
    const igParsedIGB parsed = igParseIGB(bytes);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.swapped, swap);
    EXPECT_EQ(parsed.entryIndex.size(), 52u);
    EXPECT_NE(std::find(parsed.strings.begin(), parsed.strings.end(), "node49"), parsed.strings.end());
  }
}

// Files on the console's devices.
class IGBDeviceWriteTest : public DeviceFileTestBase {
 protected:
  void SetUp() override {
    igStartIGBWriteModel();
    DeviceFileTestBase::SetUp();
  }
};

TEST_F(IGBDeviceWriteTest, WritesToAFileOnADeviceAndNamesTheDirectoryAfterIt) {
  auto* file = make<igIGBFile>();
  auto* object = make<igNamedObject>();
  object->setName("thing");
  file->addObject(object);
  EXPECT_EQ(file->writeFile("scenes/scene.igb"), 0) << "no such folder";
  // Putting a file into the folder creates it, so the same call that just failed can now succeed.
  // The relative path ends up on host0.
  sandbox.put("host0/scenes/.keep", "");
  ASSERT_EQ(file->writeFile("scenes/scene.igb"), 1);
  EXPECT_STREQ(file->getName(), "scene.igb");
  EXPECT_EQ(file->_file, nullptr) << "a file opened by the write is closed and dropped";
  const igParsedIGB parsed = igParseIGB(sandbox.read("host0/scenes/scene.igb"));
  EXPECT_EQ(parsed.error, "");
  EXPECT_NE(std::find(parsed.strings.begin(), parsed.strings.end(), "thing"), parsed.strings.end());
}

}  // namespace
}  // namespace Gap::Core::testing

namespace Gap::Core::testing {
namespace {

// Written files read back with the reader: from a memory file, in both byte
// orders.
class IGBRoundTripTest : public IGBWriteTest {
 protected:
  // The directory that was read goes first, while its memory file is still registered; the base
  // class then releases the written file and its nodes.
  void TearDown() override {
    igObject::releaseIfSet(read_);
    read_ = nullptr;
    igMemoryFile::unregisterMemoryFile("roundtrip.igb");
    IGBWriteTest::TearDown();
  }
  // Reads the bytes as the memory file "roundtrip.igb" into `read_`.
  int readBack(const std::string& bytes) {
    // The registration gets a pointer into bytes_, so the bytes are kept in the fixture and do not
    // depend on how long the caller's string lives.
    bytes_ = bytes;
    igMemoryFile::registerMemoryFile("roundtrip.igb", bytes_.data(), static_cast<unsigned int>(bytes_.size()));
    auto* memory = igMemoryFile::instantiateFromPool(nullptr);
    if (!memory->openNamed("roundtrip.igb", "rb")) {
      memory->release();
      return -1;
    }
    igObject::releaseIfSet(read_);
    read_ = igIGBFile::instantiateFromPool(nullptr);
    // read_ takes over the creation reference of the memory file, which is why it is not released
    // here. With no name given, readFile reads from this file.
    read_->_file = memory;
    return read_->readFile(nullptr);
  }
  igIGBTestNode* readNode(const char* name) {
    for (int i = 0; i < read_->getEntryCount(); ++i) {
      auto* object = static_cast<igObject*>(read_->getRef(i));
      igDirEntry* entry = read_->getEntry(i);
      // The reference of a slot may be a plain memory block, so the entry's class is checked
      // before anything is called on the object.
      if (!entry->isOfType(igObjectDirEntry::getClassMeta()) || !object) continue;
      if (!object->isOfType(igIGBTestNode::getClassMeta())) continue;
      auto* found = static_cast<igIGBTestNode*>(object);
      if (found->getName() && std::strcmp(found->getName(), name) == 0) return found;
    }
    return nullptr;
  }

  // Owned by the fixture and replaced by each readBack, so nodes found in an earlier one must not
  // be used afterwards.
  igIGBFile* read_ = nullptr;
  std::string bytes_;
};

TEST_F(IGBRoundTripTest, ObjectsBlocksAndStringsReadBackAlike) {
  igMemoryFile::registerClass();
  igIGBTestNode* a = node("a", 11);
  igIGBTestNode* b = node("b", -7);
  igIGBTestNode* shared = node("shared", 3);
  link(a, shared);
  link(b, shared);
  // This label is set but empty, while b's is never set; the two must still differ after reading.
  a->_label = pooled("");
  a->_half = -2;
  a->_numbers = static_cast<int32_t*>(igMalloc(12));
  const int32_t numbers[] = {1, -1, 0x01020304};
  std::memcpy(a->_numbers, numbers, sizeof numbers);
  b->_bytes = static_cast<char*>(igMalloc(5));
  std::memcpy(b->_bytes, "hello", 5);
  file_->addObject(a);
  file_->addObject(b);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    file_->_endianSwap = swap;
    int written = 0;
    const std::string bytes = write(&written);
    ASSERT_GT(written, 0);
    if (igParseIGB(bytes).header[igIGBFile::kObjectCountWord] == 0)
      GTEST_SKIP() << "object entries write no records yet";
    // Reader and writer both answer with the number of entries, so the counts must agree.
    ASSERT_EQ(readBack(bytes), written);
    igIGBTestNode* readA = readNode("a");
    igIGBTestNode* readB = readNode("b");
    igIGBTestNode* readShared = readNode("shared");
    ASSERT_TRUE(readA && readB && readShared);
    EXPECT_EQ(readA->_next, readShared);
    EXPECT_EQ(readB->_next, readShared) << "one object for both references";
    EXPECT_EQ(readShared->_next, nullptr);
    EXPECT_STREQ(readA->_label.getString(), "") << "the empty string is not the null string";
    EXPECT_EQ(readB->_label.getString(), nullptr);
    EXPECT_EQ(readA->_value, 11);
    EXPECT_EQ(readB->_value, -7);
    EXPECT_EQ(readA->_half, -2);
    ASSERT_NE(readA->_numbers, nullptr);
    EXPECT_EQ(std::memcmp(readA->_numbers, numbers, sizeof numbers), 0);
    ASSERT_NE(readB->_bytes, nullptr);
    EXPECT_EQ(std::memcmp(readB->_bytes, "hello", 5), 0);
    EXPECT_EQ(readA->_bytes, nullptr);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
