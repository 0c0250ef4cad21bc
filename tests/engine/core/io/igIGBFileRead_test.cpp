/*
 * Tests that reading an IGB file rebuilds the objects, memory blocks, strings and infos it
 * describes, and that damaged input is refused. Most tests build the bytes with igIGBBuilder,
 * sometimes bend one value, then read them into an igIGBFile directory and compare its slots; a
 * good read returns the number of slots, a failed one -1. A second group sends a NodeGraph through
 * the engine's own writer and reads the result back. Each fixture calls igStartIGBReadModel in
 * SetUp, before any read. Tests that register memory files or replace the proxy of igFile change
 * global state and undo it themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/io/igPSPFileTestSupport.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

namespace {

// Two nodes, the first referring to the second, with a label, a block of
// three ints and a block of five bytes: slots 0 and 1 objects, 2 and 3
// memory blocks.
igIGBBuilder nodeFile(bool swap) {
  // Strings, classes and entries are added before the object records because the records refer to
  // them by index. Entry order fixes the slot numbers, so the later literals 1, 2 and 3 depend on
  // the order of the four add calls below.
  igIGBBuilder file;
  const int node = file.addProgramClass("igIGBTestNode", igIGBBuilder::kNamedObject);
  const int a = file.addString("a");
  const int hello = file.addString("hello");
  file.addObjectEntry(node);
  file.addObjectEntry(node);
  // The sizes must agree with the bytes appended to file.memory further down: three ints of 4
  // bytes make 12, and the text takes 5.
  file.addMemoryEntry(12, file.typeIndexOf("igIntMetaField"));
  file.addMemoryEntry(5, file.typeIndexOf("igCharMetaField"));
  // _name, _next, _label, _value, _half, _numbers, _bytes
  file.objects.push_back({node, {a, 1, hello, 42, igShortWord(-7, swap), 2, 3}});
  // -1 stands for no reference in the link, string and block places, and expectNodes wants null
  // pointers there. The second node thus covers the empty case of each kind.
  file.objects.push_back({node, {-1, -1, -1, 5, igShortWord(9, swap), -1, -1}});
  // Block contents are stored in the file's byte order, so a swapped file holds each int reversed
  // and the reader has to turn it back by the block's field type.
  for (int32_t value : {100, -200, 300}) {
    char bytes[4];
    igIGBFile::storeWord(bytes, value, swap);
    file.memory.append(bytes, 4);
  }
  // Three zero bytes fill the 5-byte block up to 8, which makes the memory section 12 + 8 = 20
  // bytes. The explicit lengths keep the zero bytes in the string.
  file.memory += std::string("bytes", 5) + std::string(3, '\0');
  return file;
}

// Common base for reading from bytes in memory. expectNodes is public and static because the
// device fixture, which does not derive from this class, calls it too.
class IGBReadTest : public ::testing::Test {
 protected:
  void SetUp() override { igStartIGBReadModel(); }

  // Takes over the reference that igReadIGBBytes returns, so the directory goes away with the
  // smart pointer. A failed read also yields a directory, which lets callers inspect what is left
  // in it after a result of -1.
  igSmartPointer<igIGBFile> read(const std::string& bytes, int* result) {
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igReadIGBBytes(bytes, result));
    return directory;
  }

 public:
  // The directory holds the nodes of nodeFile.
  static void expectNodes(igIGBFile* directory) {
    // A failing ASSERT leaves only this function, not the test that called it. The count is
    // asserted first because the slot numbers used below need four entries.
    ASSERT_EQ(directory->getEntryCount(), 4);
    auto* first = static_cast<igIGBTestNode*>(directory->getRef(0));
    auto* second = static_cast<igIGBTestNode*>(directory->getRef(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->getName(), "a");
    EXPECT_EQ(first->_next, second);
    EXPECT_STREQ(first->_label.getString(), "hello");
    EXPECT_EQ(first->_value, 42);
    EXPECT_EQ(first->_half, -7);
    ASSERT_NE(first->_numbers, nullptr);
    // The field must point at the very block that slot 2 holds, not at a copy of it.
    EXPECT_EQ(first->_numbers, directory->getRef(2));
    EXPECT_EQ(first->_numbers[0], 100);
    EXPECT_EQ(first->_numbers[1], -200);
    EXPECT_EQ(first->_numbers[2], 300);
    ASSERT_NE(first->_bytes, nullptr);
    EXPECT_EQ(std::string(first->_bytes, 5), "bytes");
    EXPECT_EQ(second->_next, nullptr);
    EXPECT_EQ(second->_label.getString(), nullptr);
    // The two halves, -7 and 9, go through igShortWord in nodeFile, since a 16-bit value inside a
    // 32-bit word lands in the wrong half if its place is not adapted to the byte order.
    EXPECT_EQ(second->_half, 9);
    EXPECT_EQ(second->_numbers, nullptr);
    EXPECT_TRUE(directory->_validState);
    EXPECT_TRUE(directory->_concreteState);
    EXPECT_FALSE(directory->_loadPendingState);
  }
};

TEST_F(IGBReadTest, BothByteOrdersReadToTheSameObjects) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    const std::string bytes = nodeFile(swap).bytes(swap);
    // Proves that the builder really swapped: the magic word at byte 40 must appear high byte
    // first. The length 4 is needed because the literal starts with zero bytes, which would
    // otherwise end the string at once.
    if (swap) { EXPECT_EQ(bytes.substr(40, 4), std::string("\0\0\xFA\xDA", 4)); }
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(bytes, &result);
    EXPECT_EQ(result, 4);
    expectNodes(directory.get());
    EXPECT_EQ(directory->_endianSwap, swap);
  }
}

// Feeds the reader a file that is already open, through _file and a null name, so that the chunk
// size can be forced before the read starts.
TEST_F(IGBReadTest, ChunksOfAnySizeReadTheSame) {
  // A chunk smaller than a record grows; a chunk of 16 bytes refills often.
  for (int chunk : {16, 20, 64}) {
    igIGBBuilder file = nodeFile(false);
    const std::string bytes = file.bytes();
    igMemoryFile::registerMemoryFile("chunk.igb", const_cast<char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()));
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igIGBFile::instantiateFromPool(nullptr));
    directory->_forceChunkSize = chunk;
    igSmartPointer<igObject> memoryFile;
    memoryFile.adopt(igMemoryFile::instantiateFromPool(nullptr));
    auto* opened = static_cast<igMemoryFile*>(memoryFile.get());
    opened->setFileName("chunk.igb");
    ASSERT_EQ(opened->open(igFile::kReadBinary), 0);
    // With a null name the read uses this file; with neither a name nor a file it returns -1, as
    // the naming test below shows.
    directory->_file = opened;
    EXPECT_EQ(directory->readFile(nullptr), 4) << "chunk " << chunk;
    // The nodes are compared after the file is detached, so what was read must stand without it.
    directory->_file = nullptr;
    expectNodes(directory.get());
    igMemoryFile::unregisterMemoryFile("chunk.igb");
  }
}

TEST_F(IGBReadTest, VersionsAndFlagsAreCheckedAsTheFormatSays) {
  struct Case {
    const char* what;
    std::function<void(igIGBBuilder&)> change;
    int result;
    const char* message;
  };
  // Each case changes one valid node file. A null message means that no error may be reported,
  // even when the expected result is -1: version 10 is refused silently, version 4 with external
  // references is not.
  const Case cases[] = {
      {"version 10 is refused", [](igIGBBuilder& f) { f.version = 10; }, -1, nullptr},
      {"version 10 with the info flag is refused", [](igIGBBuilder& f) { f.version = 10, f.info = true; }, -1, nullptr},
      {"version 4 with external references is refused with a message",
       [](igIGBBuilder& f) { f.version = 4, f.external = true; }, -1, "oldversion of igb file format"},
      {"version 5 with external references loads them (none can be loaded yet)",
       [](igIGBBuilder& f) {
         // Both cases that read strings inline put 0 in the name and label places, where nodeFile
         // has string table indices. The link and block words keep their slot numbers, so four
         // slots are still expected.
         f.version = 5, f.external = true, f.externals = {"other.igb"};
         f.objects[0].words = {0, 1, 0, 42, -7, 2, 3};
       },
       4, nullptr},
      {"version 7 stores strings inline",
       [](igIGBBuilder& f) {
         f.version = 7;
         f.objects[0].words = {0, 1, 0, 42, -7, 2, 3};
       },
       4, nullptr},
  };
  for (const Case& c : cases) {
    igIGBBuilder file = nodeFile(false);
    c.change(file);
    // Must exist before the read, since it has to catch the reports made during it.
    igCapturedReports reports;
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(file.bytes(), &result);
    EXPECT_EQ(result, c.result) << c.what;
    if (c.message) {
      ASSERT_FALSE(reports.texts().empty()) << c.what;
      EXPECT_NE(reports.texts().back().find(c.message), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(reports.errorCount(), 0) << c.what;
    }
    // A refused file may leave no half-built slots behind.
    if (result < 0) { EXPECT_EQ(directory->getEntryCount(), 0) << c.what; }
  }
}

TEST_F(IGBReadTest, Version3RecordsTagEachStoredField) {
  // Before version 4 a record holds a count and tagged values: a short tag
  // (the field's index among its class's non-run-time fields), a short
  // ignored, then the value.
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    igIGBBuilder file = igVersion3File(swap);
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(file.bytes(swap), &result);
    ASSERT_EQ(result, 1);
    auto* object = static_cast<igIGBMatchBase*>(directory->getRef(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->_a, 11) << "a field the record does not hold keeps its default";
    EXPECT_EQ(object->_b, 22);
    EXPECT_TRUE(directory->_stringRefCompatibilityMode) << "strings of old files are stored inline";
  }
}

// Byte 40 is the first byte of the magic word. With 0x12 there the word matches in neither byte
// order, so the reader cannot take the file for a swapped one.
TEST_F(IGBReadTest, AWrongMagicIsNoIGBFile) {
  std::string bytes = nodeFile(false).bytes();
  bytes[40] = 0x12;
  int result = 0;
  igSmartPointer<igIGBFile> directory = read(bytes, &result);
  EXPECT_EQ(result, -1);
}

TEST_F(IGBReadTest, SlotsSharingOneEntryRecordGetObjectsOfTheirOwn) {
  igIGBBuilder file;
  const int child = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  file.addObjectEntry(child);
  // Maps slots to entry records: three slots, all using record 0. The object records follow in
  // slot order, so slot 1 takes the second one and must end up with _a 2 and _b 20.
  file.entryIndex = {0, 0, 0};
  for (int32_t n : {1, 2, 3}) file.objects.push_back({child, {n, n * 10}});
  int result = 0;
  igSmartPointer<igIGBFile> directory = read(file.bytes(), &result);
  ASSERT_EQ(result, 3);
  std::vector<igObject*> objects;
  for (int i = 0; i < 3; ++i) {
    auto* object = static_cast<igIGBMatchBase*>(directory->getRef(i));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->_a, i + 1);
    EXPECT_EQ(object->_b, (i + 1) * 10);
    objects.push_back(object);
    // get returns the slot's entry and getRef the object. The entry is shared by the three slots
    // while the objects must differ.
    EXPECT_EQ(directory->get(i), directory->get(0)) << "one entry for the three slots";
  }
  EXPECT_NE(objects[0], objects[1]);
  EXPECT_NE(objects[1], objects[2]);
}

// The path mixes both separators on purpose: the name is what follows the last one of either kind,
// so dir/sub\scene.igb gives scene.igb. A null and an empty name both count as having none.
TEST_F(IGBReadTest, TheDirectoryIsNamedAfterTheFileUnlessItHasAName) {
  const std::string bytes = nodeFile(false).bytes();
  for (const char* given : {static_cast<const char*>(nullptr), "", "kept"}) {
    igMemoryFile::registerMemoryFile("dir/sub\\scene.igb", const_cast<char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()));
    const igAbstractProxy previous = igFile::getClassMeta()->_abstractProxy;
    // Makes igFile create a memory file when the reader opens a file by name. The proxy belongs to
    // the class and would affect later tests, so it is put back right after the read. The check in
    // between is an EXPECT, which does not return early and skip the restore.
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igMemoryFile>;
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igIGBFile::instantiateFromPool(nullptr));
    directory->setName(given);
    EXPECT_EQ(directory->readFile("dir/sub\\scene.igb"), 4);
    igFile::getClassMeta()->_abstractProxy = previous;
    EXPECT_STREQ(directory->getName(), given && *given ? given : "scene.igb");
    EXPECT_EQ(directory->_file, nullptr) << "a file the reader opened is closed and dropped";
    igMemoryFile::unregisterMemoryFile("dir/sub\\scene.igb");
  }
  igSmartPointer<igIGBFile> unnamed;
  unnamed.adopt(igIGBFile::instantiateFromPool(nullptr));
  EXPECT_EQ(unnamed->readFile(nullptr), -1) << "no name and no file";
}

// A handle in a file is the writer's number for a pool, and the file's name table says which pool
// that was. Written 8 carries the name of the pool at 40 here and must become 40. Written 3 and 6
// stay as they are although their names are WriterPool3 and WriterPool6, and -1 stays -1.
TEST_F(IGBReadTest, PoolHandlesOfTheWriterAreMappedByPoolName) {
  // The pool has to exist before the loop, because its name is fetched from slot 40 and written
  // into the file's table.
  igScopedTestPool slot40(256 * 1024, "IGBReadSlot40", 40);
  struct Case {
    int written;
    int expectedHandle;
  };
  for (const Case& c : {Case{-1, -1}, Case{3, 3}, Case{6, 6}, Case{8, 40}}) {
    igIGBBuilder file;
    const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
    file.addObjectEntry(base, c.written);
    file.objects.push_back({base, {1, 2}});
    file.poolNames = true;
    // Fills handles 0 to 75 with names; entry 8 is then replaced by the one name that is meant to
    // match.
    for (int i = 0; i < 76; ++i) file.pools.push_back("WriterPool" + std::to_string(i));
    file.pools[8] = igGetCurrentMemoryPoolContext()->getName(40);
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(file.bytes(), &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(directory->getEntry(0)->getMemoryPoolHandle(), c.expectedHandle) << "written " << c.written;
    // The handle alone could be right while the object lay elsewhere, so the address is checked
    // against the pool as well.
    if (c.written == 8) { EXPECT_TRUE(slot40.owns(directory->getRef(0))); }
  }
}

// --- Files the writer wrote ---------------------------------------------------------------

// Three nodes, two of them referring to the third; the third owns a block of
// ints and a block of bytes; labels include an empty text and none at all.
struct NodeGraph {
  // Holds one reference to each node, in the order made: shared, first, second. addTo relies on
  // that order for its indices 1 and 2.
  std::vector<igIGBTestNode*> made;

  NodeGraph() {
    igIGBTestNode* shared = node("shared", 3, "");
    node("first", 1, "one")->_next = shared;
    node("second", 2, nullptr)->_next = shared;
    // Setting _next adds no reference, so one is added by hand for each of the two nodes that
    // point here. The count is then three: the one in made and two links.
    shared->addRef();
    shared->addRef();
    shared->_half = -300;
    shared->_numbers = static_cast<int32_t*>(igMalloc(3 * sizeof(int32_t)));
    // The four bytes of 0x01020304 all differ, so a wrong byte order shows in the value. Likewise
    // -300 does not fit in one byte and needs both halves of the short.
    const int32_t numbers[] = {7, -8, 0x01020304};
    std::memcpy(shared->_numbers, numbers, sizeof numbers);
    shared->_bytes = static_cast<char*>(igMalloc(5));
    std::memcpy(shared->_bytes, "bytes", 5);
  }
  ~NodeGraph() {
    // Links are released and cleared first, so that no node still points at another when the nodes
    // themselves go. For the shared node the two links take the count from three to one, and the
    // second loop drops the last.
    for (igIGBTestNode* n : made) {
      igObject::releaseIfSet(n->_next);
      n->_next = nullptr;
    }
    for (igIGBTestNode* n : made) n->release();
  }
  igIGBTestNode* node(const char* name, int value, const char* label) {
    auto* n = static_cast<igIGBTestNode*>(igMetaObject::createInstance(igIGBTestNode::getClassMeta(), nullptr));
    n->setName(name);
    n->_value = value;
    // A null label leaves the field untouched, while an empty one stores a real empty text.
    // expectAlike checks that the file keeps the two apart.
    if (label) n->_label.adopt(igInternShared(label));
    made.push_back(n);
    return n;
  }
  // The written file holds the first two nodes, under entry names of their
  // own, what they reach and an info named "scene".
  void addTo(igIGBFile* file) const {
    // The shared node is not added here; the writer has to find it through _next of the other two.
    file->addObject(made[1], "first");
    file->addObject(made[2], "second");
    igNamedObjectInfo* info = igNamedObjectInfo::instantiateFromPool(nullptr);
    info->setName("scene");
    file->addInfo(info);
    // Gives up the local reference; from here on the info lives by the one the file holds.
    info->release();
  }

  // The read directory holds equal nodes.
  static void expectAlike(igIGBFile* directory) {
    // Looks nodes up by entry name, because the slot numbers are the writer's choice. The shared
    // node is reached through first->_next.
    auto* first = static_cast<igIGBTestNode*>(directory->getRefByName("first"));
    auto* second = static_cast<igIGBTestNode*>(directory->getRefByName("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->_next, nullptr);
    EXPECT_EQ(first->_next, second->_next) << "the shared reference stays one object";
    igIGBTestNode* shared = first->_next;
    EXPECT_STREQ(shared->getName(), "shared");
    EXPECT_EQ(first->_value, 1);
    EXPECT_EQ(second->_value, 2);
    EXPECT_EQ(shared->_value, 3);
    EXPECT_EQ(shared->_half, -300);
    EXPECT_STREQ(first->_label.getString(), "one");
    EXPECT_EQ(second->_label.getString(), nullptr) << "no text stays no text";
    ASSERT_NE(shared->_label.getString(), nullptr) << "the empty text stays a text";
    EXPECT_STREQ(shared->_label.getString(), "");
    ASSERT_NE(shared->_numbers, nullptr);
    EXPECT_EQ(shared->_numbers[0], 7);
    EXPECT_EQ(shared->_numbers[1], -8);
    EXPECT_EQ(shared->_numbers[2], 0x01020304);
    ASSERT_NE(shared->_bytes, nullptr);
    EXPECT_EQ(std::string(shared->_bytes, 5), "bytes");
    EXPECT_EQ(first->_numbers, nullptr);
    igInfo* info = directory->getInfo("scene");
    ASSERT_NE(info, nullptr) << "the info list is the file's";
    // The info must point back to the directory that was read, not to the one it was written from.
    EXPECT_EQ(info->_directory, directory);
  }
};

// The graph written by the engine's writer into a string; the writer's
// result in `result`.
std::string writeGraph(bool swap, bool sharing, int* result) {
  // Declared before the file so that it is destroyed after it: the nodes outlive the directory
  // that refers to them.
  NodeGraph graph;
  igSmartPointer<igIGBFile> file;
  file.adopt(igIGBFile::instantiateFromPool(nullptr));
  file->_sharingState = sharing;
  file->_endianSwap = swap;
  graph.addTo(file.get());
  return igWriteIGBBytes(file.get(), result);
}

// Whether the writer writes the records of objects and memory blocks yet
// (the directory entries' write operations).
bool writerWritesRecords() {
  // The size is tested before loadWord, so the word at byte 16 is read only if the string is long
  // enough to hold it.
  int result = 0;
  const std::string bytes = writeGraph(false, true, &result);
  return result > 0 && bytes.size() >= 48 && igIGBFile::loadWord(bytes.data() + 16, false) > 0;
}

// Covers the four combinations of byte order and sharing. The reader is not told the byte order
// and must find it from the bytes; _endianSwap shows what it decided.
TEST_F(IGBReadTest, WrittenFilesReadBackAlikeInBothByteOrdersSharedOrNot) {
  if (!writerWritesRecords()) GTEST_SKIP() << "the writer writes no object records yet";
  for (bool swap : {false, true})
    for (bool sharing : {true, false}) {
      SCOPED_TRACE(std::string(swap ? "other byte order" : "own byte order") + (sharing ? ", shared" : ""));
      int written = 0;
      const std::string bytes = writeGraph(swap, sharing, &written);
      ASSERT_GT(written, 0);
      int result = 0;
      igSmartPointer<igIGBFile> directory = read(bytes, &result);
      ASSERT_GT(result, 0);
      EXPECT_EQ(directory->_endianSwap, swap);
      NodeGraph::expectAlike(directory.get());
    }
}

// Fixture for files reached by name through a device. Its SetUp replaces that of the base, so it
// has to call the base one itself.
class IGBDeviceReadTest : public DeviceFileTestBase {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    DeviceFileTestBase::SetUp();
  }
};

TEST_F(IGBDeviceReadTest, AFileOnADeviceIsOpenedReadAndClosedByName) {
  for (bool swap : {false, true}) {
    sandbox.put("host0/scenes/nodes.igb", nodeFile(swap).bytes(swap));
    // The device file puts the current device ("host0:") before the name.
    auto* directory = make<igIGBFile>();
    // Also forces small chunks here, so that a device file is refilled several times during one
    // read.
    directory->_forceChunkSize = 32;
    ASSERT_EQ(directory->readFile("/scenes/nodes.igb"), 4);
    EXPECT_STREQ(directory->getName(), "nodes.igb");
    EXPECT_EQ(directory->_file, nullptr) << "the file the read opened is closed and dropped";
    IGBReadTest::expectNodes(directory);
  }
  auto* missing = make<igIGBFile>();
  EXPECT_EQ(missing->readFile("/scenes/none.igb"), -1);
  // A failed open must not leave the directory marked as still loading.
  EXPECT_FALSE(missing->_loadPendingState);
}

TEST_F(IGBDeviceReadTest, AFileWrittenToADeviceReadsBackByName) {
  if (!writerWritesRecords()) GTEST_SKIP() << "the writer writes no object records yet";
  // The placeholder gives the sandbox its scenes directory before the writer opens a file in it.
  sandbox.put("host0/scenes/.keep", "");
  {
    // The graph drops its references at the end of this block, before the file is read back.
    NodeGraph graph;
    auto* file = make<igIGBFile>();
    graph.addTo(file);
    ASSERT_GT(file->writeFile("/scenes/scene.igb"), 0);
  }
  auto* directory = make<igIGBFile>();
  const int result = directory->readFile("/scenes/scene.igb");
  ASSERT_GT(result, 0);
  EXPECT_STREQ(directory->getName(), "scene.igb");
  EXPECT_EQ(directory->_file, nullptr);
  NodeGraph::expectAlike(directory);
}

// --- Malformed files ------------------------------------------------------------------------

class IGBMalformedTest : public IGBReadTest {
 protected:
  // The read fails, leaves nothing in the directory and the slot objects
  // it made are gone.
  void expectRefused(const std::string& bytes, const char* what, bool withMessage = true) {
    // Declared outside the inner block so that it also catches errors reported while the directory
    // is released; the count is looked at only after that.
    igCapturedReports reports;
    int result = 0;
    {
      igSmartPointer<igIGBFile> directory = read(bytes, &result);
      EXPECT_EQ(result, -1) << what;
      EXPECT_EQ(directory->getEntryCount(), 0) << what;
      EXPECT_EQ(directory->getStringCount(), 0) << what;
      EXPECT_FALSE(directory->_validState) << what;
      EXPECT_FALSE(directory->_loadPendingState) << what;
    }
    if (withMessage) { EXPECT_GE(reports.errorCount(), 1) << what; }
  }
};

// Cuts at each length from 0 to one byte short of the whole; the full length is left out because
// it reads well. The version 3 file takes the tagged records through the same cuts. No message is
// asked for, only the refusal.
TEST_F(IGBMalformedTest, EveryTruncationFails) {
  for (bool swap : {false, true})
    for (const std::string& bytes : {nodeFile(swap).bytes(swap), igVersion3File(swap).bytes(swap)})
      for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::string what = "cut at " + std::to_string(length) + (swap ? " (swapped)" : "");
        expectRefused(bytes.substr(0, length), what.c_str(), false);
      }
}

TEST_F(IGBMalformedTest, SizesCountsAndIndicesOutsideTheirTablesFail) {
  struct Case {
    const char* what;
    std::function<void(igIGBBuilder&)> change;
  };
  // Entries 0 and 1 are the nodes, 2 and 3 the memory blocks. In an object entry word 1 is the
  // class and word 2 the pool handle; in a memory entry word 1 is the size, word 2 the field type
  // and word 4 the alignment. Several values sit just past a limit: handles end at 75, and -1 is
  // allowed but -2 is not; info place 4 follows slots 0 to 3. A second block of 40 bytes after the
  // first 12 needs 52, but the section has 20.
  const Case cases[] = {
      {"an entry record names a class past the table", [](igIGBBuilder& f) { f.entries[0].classIndex = 99; }},
      {"an entry record of a class that is no entry",
       [](igIGBBuilder& f) { f.entries[0].classIndex = igIGBBuilder::kNamedObject; }},
      {"an object entry names a class past the table", [](igIGBBuilder& f) { f.entries[0].words[1] = 99; }},
      {"an entry names pool handle 76", [](igIGBBuilder& f) { f.entries[0].words[2] = 76; }},
      {"an entry names pool handle -2", [](igIGBBuilder& f) { f.entries[0].words[2] = -2; }},
      {"a memory block larger than the memory section", [](igIGBBuilder& f) { f.entries[2].words[1] = 1 << 30; }},
      {"a memory block of negative size", [](igIGBBuilder& f) { f.entries[3].words[1] = -8; }},
      {"memory blocks beyond the memory section", [](igIGBBuilder& f) { f.entries[3].words[1] = 40; }},
      {"a memory block names a field type past the table", [](igIGBBuilder& f) { f.entries[2].words[2] = 9999; }},
      {"a memory block names an alignment past the table", [](igIGBBuilder& f) { f.entries[2].words[4] = 3; }},
      {"an entry record larger than its section", [](igIGBBuilder& f) { f.entries[1].sizeOverride = 4000; }},
      {"an entry record smaller than its header", [](igIGBBuilder& f) { f.entries[1].sizeOverride = 4; }},
      {"an object record larger than its section", [](igIGBBuilder& f) { f.objects[0].sizeOverride = 4000; }},
      {"an object record of another class than its entry", [](igIGBBuilder& f) { f.objects[0].classIndex = 0; }},
      {"the info list place past the slots", [](igIGBBuilder& f) { f.info = true, f.infoPlace = 4; }},
      {"the info list place names no info list", [](igIGBBuilder& f) { f.info = true, f.infoPlace = 0; }},
      {"a shared slot uses an entry record past the section",
       [](igIGBBuilder& f) {
         // Only records 0 to 3 exist, so the third slot, with 9, is the bad one.
         f.entryIndex = {0, 1, 9, 2};
       }},
      {"a class names a later parent", [](igIGBBuilder& f) { f.classes[1].parent = 3; }},
      {"a class holds more fields than its section",
       [](igIGBBuilder& f) { f.classes.back().stored = 5000, f.classes.back().descriptors = 7; }},
  };
  for (const Case& c : cases) {
    // Starts from a fresh valid file each time, so a refusal can come only from the one change.
    igIGBBuilder file = nodeFile(false);
    c.change(file);
    expectRefused(file.bytes(), c.what);
  }
}

TEST_F(IGBMalformedTest, HeaderSizesAndCountsBeyondTheFileFail) {
  struct Case {
    const char* what;
    int word;
    int32_t value;
  };
  // These words are overwritten in the finished bytes, where the builder can no longer make sizes
  // and contents agree. 0x7FFFFFF0 is close to the largest 32-bit int: a bounds check that added
  // an offset of 16 or more in 32 bits would pass that limit instead of seeing a size too large.
  const Case cases[] = {
      {"entry section past the end", igIGBFile::kEntryBufferSizeWord, 1 << 20},
      {"negative entry section", igIGBFile::kEntryBufferSizeWord, -4},
      {"more entries than the entry section holds", igIGBFile::kEntryCountWord, 1000},
      {"class section past the end", igIGBFile::kMetaObjectBufferSizeWord, 0x7FFFFFF0},
      {"more classes than the class section holds", igIGBFile::kMetaObjectCountWord, 100000},
      {"more field types than their section holds", igIGBFile::kMetaFieldCountWord, 100000},
      {"object section past the end", igIGBFile::kObjectBufferSizeWord, 1 << 24},
      {"memory section past the end", igIGBFile::kMemoryRefBufferSizeWord, 1 << 24},
  };
  const std::string good = nodeFile(false).bytes();
  for (const Case& c : cases) {
    std::string bytes = good;
    // Header words are numbered in units of 4 bytes, so word 10, for example, starts at byte 40.
    igIGBFile::storeWord(&bytes[4 * c.word], c.value, false);
    expectRefused(bytes, c.what);
  }
  // The string table's own words.
  std::string bytes = good;
  // Byte 52 holds the number of strings and byte 56 the length of a string. 1 << 20 is 1048576,
  // far beyond this small file.
  igIGBFile::storeWord(&bytes[52], 1 << 20, false);
  expectRefused(bytes, "more strings than the string table holds");
  bytes = good;
  igIGBFile::storeWord(&bytes[56], 1 << 20, false);
  expectRefused(bytes, "a string longer than the string table");
}

TEST_F(IGBMalformedTest, RandomDamageNeverReadsOutsideTheFile) {
  // Whatever a damaged byte does, the read either fails cleanly or reads a
  // directory; the sanitizer build watches every access.
  std::mt19937 random(12345);
  const std::string good = nodeFile(false).bytes();
  igCapturedReports reports;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    // Rounds replace one, two or three bytes in turn: round 0 one, round 1 two, round 2 three,
    // round 3 one again. A draw may hit the same place twice or the value already there, so a
    // round can change less, and a good read is a valid outcome.
    for (int flips = 1 + round % 3; flips > 0; --flips) bytes[random() % bytes.size()] = static_cast<char>(random());
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(bytes, &result);
    if (result < 0) {
      EXPECT_EQ(directory->getEntryCount(), 0);
    } else {
      // On success the result must be the number of slots, which damage to the file may have
      // changed from four.
      EXPECT_EQ(result, directory->getEntryCount());
    }
  }
}

}  // namespace

}  // namespace Gap::Core::testing
