// Unshared IGB files read into sharing directories: equal entries become one
// entry object while each slot keeps its own object or block, the objects
// are those a non-sharing read makes, the directory writes back alike, and a
// failed read gives everything back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

namespace {

// Reads the bytes through a memory file into a new directory that shares
// equal entries or not; the directory (the caller's reference) and the result.
igIGBFile* readBytes(const std::string& bytes, bool sharing, int* result) {
  static const char kName[] = "sharing.igb";
  igMemoryFile::registerMemoryFile(kName, const_cast<char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
  auto* file = igMemoryFile::instantiateFromPool(nullptr);
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  directory->_sharingState = sharing;
  file->setFileName(kName);
  *result = -2;
  if (file->open(igFile::kReadBinary) == 0) {
    directory->_file = file;
    *result = directory->readFile(nullptr);
    directory->_file = nullptr;
    file->close();
  }
  file->release();
  igMemoryFile::unregisterMemoryFile(kName);
  return directory;
}

igSmartPointer<igIGBFile> read(const std::string& bytes, bool sharing, int* result) {
  igSmartPointer<igIGBFile> directory;
  directory.adopt(readBytes(bytes, sharing, result));
  return directory;
}

// The directory as an IGB file in a string; the writer's result in `result`.
std::string writeDirectory(igIGBFile* directory, bool sharing, int* result) {
  directory->_sharingState = sharing;
  return igWriteIGBBytes(directory, result);
}

// A chain of four nodes from "root", each with a block of three ints, three
// of them with a block of five bytes, and an info "scene". Written without
// sharing, the three unnamed nodes, the four int blocks and the three byte
// blocks are equal entries.
class Chain {
 public:
  Chain() {
    igIGBTestNode* next = nullptr;
    for (int n = 3; n >= 0; --n) {
      auto* node = static_cast<igIGBTestNode*>(igMetaObject::createInstance(igIGBTestNode::getClassMeta(), nullptr));
      node->_value = 10 * n + 1;
      node->_half = static_cast<int16_t>(-n);
      node->_next = next;  // the creation reference moves into the field
      node->_numbers = static_cast<int32_t*>(igMalloc(3 * sizeof(int32_t)));
      for (int k = 0; k < 3; ++k) node->_numbers[k] = 100 * n + k;
      if (n != 2) {
        node->_bytes = static_cast<char*>(igMalloc(5));
        std::memset(node->_bytes, 'a' + n, 5);
      }
      if (n == 1) node->_label.adopt(igInternShared("one"));
      next = node;
    }
    root_ = next;
  }
  ~Chain() { root_->release(); }

  // The chain and the info into a directory for writing.
  void addTo(igIGBFile* file) const {
    file->addObject(root_, "root");
    igNamedObjectInfo* info = igNamedObjectInfo::instantiateFromPool(nullptr);
    info->setName("scene");
    file->addInfo(info);
    info->release();
  }
  std::string write(bool swap) const {
    igSmartPointer<igIGBFile> file;
    file.adopt(igIGBFile::instantiateFromPool(nullptr));
    file->_endianSwap = swap;
    addTo(file.get());
    int result = 0;
    std::string bytes = writeDirectory(file.get(), false, &result);
    EXPECT_GT(result, 0);
    return bytes;
  }

 private:
  igIGBTestNode* root_ = nullptr;
};

// 4 nodes, 7 blocks; the info list and its block of one reference, the info
// and its list of named objects.
constexpr int kChainSlots = 15;
// Root, node, int block, byte block, and the four of the info.
constexpr int kChainSharedEntries = 8;

class IGBReadSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    igMemoryFile::registerClass();
  }

  static std::set<const void*> distinctEntries(igIGBFile* directory) {
    std::set<const void*> entries;
    for (int i = 0; i < directory->getEntryCount(); ++i) entries.insert(directory->get(i));
    return entries;
  }

  // Each slot described by what it holds, references by what they lead to,
  // so that directories in another slot order compare alike.
  static std::multiset<std::string> describe(igIGBFile* directory) {
    auto bytesOf = [](const void* block, int size) {
      return block ? std::string(static_cast<const char*>(block), static_cast<std::size_t>(size)) : "none";
    };
    auto nodeText = [&](igIGBTestNode* n) {
      if (!n) return std::string("none");
      return std::string(n->getName() ? n->getName() : "-") + " " + std::to_string(n->_value) + " " +
             std::to_string(n->_half) + " " + (n->_label.getString() ? n->_label.getString() : "(null)") + " " +
             bytesOf(n->_numbers, 12) + " " + bytesOf(n->_bytes, 5);
    };
    std::multiset<std::string> slots;
    for (int i = 0; i < directory->getEntryCount(); ++i) {
      igDirEntry* entry = directory->getEntry(i);
      EXPECT_EQ(entry->_ref, directory->getRef(i)) << "the entry carries the slot's reference";
      EXPECT_EQ(entry->_index, i);
      std::string text = entry->getMeta()->getName();
      if (!entry->_ref) {
        text += " empty";
      } else if (entry->isOfType(igMemoryDirEntry::getClassMeta())) {
        text += " " + std::to_string(entry->getSize()) + " " +
                (entry->hasReferences() ? std::string("references") : bytesOf(entry->_ref, entry->getSize()));
      } else {
        auto* object = static_cast<igObject*>(entry->_ref);
        text += std::string(" ") + object->getMeta()->getName();
        if (object->isOfType(igIGBTestNode::getClassMeta())) {
          auto* node = static_cast<igIGBTestNode*>(object);
          text += " " + nodeText(node) + " -> " + nodeText(node->_next);
        }
      }
      slots.insert(text);
    }
    igInfo* info = directory->getInfo("scene");
    EXPECT_NE(info, nullptr);
    if (info) { EXPECT_EQ(info->_directory, directory); }
    return slots;
  }

  static void expectAlike(igIGBFile* got, igIGBFile* want) { EXPECT_EQ(describe(got), describe(want)); }

  // A sharing directory: fewer entries than slots, one object or block of
  // its own in each slot.
  static void expectShared(igIGBFile* directory, int entries) {
    const int slots = directory->getEntryCount();
    ASSERT_NE(directory->_refList, nullptr);
    ASSERT_EQ(directory->_refList->getCount(), slots);
    EXPECT_EQ(static_cast<int>(distinctEntries(directory).size()), entries);
    std::set<const void*> refs;
    for (int i = 0; i < slots; ++i) {
      EXPECT_NE(directory->getRef(i), nullptr) << "slot " << i;
      refs.insert(directory->getRef(i));
    }
    EXPECT_EQ(static_cast<int>(refs.size()), slots) << "every slot has an object or block of its own";
    EXPECT_EQ(directory->_entryPool, nullptr) << "the pool of entries lasts only for the read";
    EXPECT_EQ(directory->_uniqueEntryList, nullptr);
  }
};

TEST_F(IGBReadSharingTest, EqualEntriesShareOneEntryAndEachSlotKeepsItsObject) {
  igExpectNoGrowth([] {
    Chain chain;
    for (bool swap : {false, true}) {
      SCOPED_TRACE(swap ? "other byte order" : "own byte order");
      const std::string bytes = chain.write(swap);
      ASSERT_FALSE(igParseIGB(bytes).flag(igIGBFile::kSharedEntries));
      int plainResult = 0;
      int sharedResult = 0;
      igSmartPointer<igIGBFile> plain = read(bytes, false, &plainResult);
      igSmartPointer<igIGBFile> shared = read(bytes, true, &sharedResult);
      ASSERT_EQ(plainResult, kChainSlots);
      ASSERT_EQ(sharedResult, kChainSlots);
      EXPECT_EQ(plain->_refList, nullptr);
      EXPECT_EQ(static_cast<int>(distinctEntries(plain.get()).size()), kChainSlots);
      expectShared(shared.get(), kChainSharedEntries);
      expectAlike(shared.get(), plain.get());
      auto* root = static_cast<igIGBTestNode*>(shared->getRefByName("root"));
      ASSERT_NE(root, nullptr);
      ASSERT_TRUE(root->_next && root->_next->_next && root->_next->_next->_next);
      EXPECT_EQ(root->_next->_next->_next->_numbers[2], 302);
      EXPECT_EQ(root->_next->_next->_bytes, nullptr);
    }
  });
}

TEST_F(IGBReadSharingTest, ADirectoryReadSharingWritesBackAndReadsAgainAlike) {
  igExpectNoGrowth([] {
    Chain chain;
    const std::string bytes = chain.write(false);
    int result = 0;
    igSmartPointer<igIGBFile> plain = read(bytes, false, &result);
    ASSERT_EQ(result, kChainSlots);
    for (bool sharedFile : {true, false})
      for (bool swap : {false, true}) {
        SCOPED_TRACE(std::string(sharedFile ? "written shared" : "written unshared") + (swap ? ", swapped" : ""));
        igSmartPointer<igIGBFile> shared = read(bytes, true, &result);
        ASSERT_EQ(result, kChainSlots);
        shared->_endianSwap = swap;
        igCapturedReports reports;
        int written = 0;
        const std::string again = writeDirectory(shared.get(), sharedFile, &written);
        EXPECT_EQ(written, kChainSlots);
        EXPECT_EQ(reports.errorCount(), 0) << "every reference is found in the directory";
        EXPECT_EQ(igParseIGB(again).flag(igIGBFile::kSharedEntries), sharedFile);
        for (bool sharing : {true, false}) {
          igSmartPointer<igIGBFile> reread = read(again, sharing, &result);
          ASSERT_EQ(result, kChainSlots);
          expectAlike(reread.get(), plain.get());
        }
      }
  });
}

// A directory read from a file holds its entries in the file's order; the
// objects the reader made need not lie in that order (it takes what room its
// pool has). The writer finds references by address, the info list first.
TEST_F(IGBReadSharingTest, ADirectoryWhoseObjectsLieAgainstTheFilesOrderWritesBackAlike) {
  Chain chain;
  const std::string bytes = chain.write(false);
  int result = 0;
  igSmartPointer<igIGBFile> plain = read(bytes, false, &result);
  ASSERT_EQ(result, kChainSlots);
  for (bool sharing : {false, true}) {
    SCOPED_TRACE(sharing ? "sharing" : "not sharing");
    igSmartPointer<igIGBFile> directory = read(bytes, sharing, &result);
    ASSERT_EQ(result, kChainSlots);
    // The entries and their slots in falling address order.
    for (int i = 0, j = kChainSlots - 1; i < j; ++i, --j) {
      igSmartPointer<igObject> first = directory->get(i);
      directory->set(i, directory->get(j));
      directory->set(j, first.get());
      if (sharing)
        std::swap(static_cast<void**>(directory->_refList->getData())[i],
                  static_cast<void**>(directory->_refList->getData())[j]);
    }
    igCapturedReports reports;
    int written = 0;
    const std::string again = writeDirectory(directory.get(), sharing, &written);
    EXPECT_EQ(written, kChainSlots);
    EXPECT_EQ(reports.errorCount(), 0);
    igSmartPointer<igIGBFile> reread = read(again, sharing, &result);
    ASSERT_EQ(result, kChainSlots);
    expectAlike(reread.get(), plain.get());
  }
}

// An object and its block joined to what a sharing directory read take slots
// of their own when the directory is written, each reference beside its entry.
TEST_F(IGBReadSharingTest, AnObjectAddedToADirectoryReadSharingIsWrittenWithIt) {
  igExpectNoGrowth([] {
    Chain chain;
    const std::string bytes = chain.write(false);
    int result = 0;
    igSmartPointer<igIGBFile> shared = read(bytes, true, &result);
    ASSERT_EQ(result, kChainSlots);
    auto* last = static_cast<igIGBTestNode*>(shared->getRefByName("root"));
    while (last && last->_next) last = last->_next;
    ASSERT_NE(last, nullptr);
    auto* added = static_cast<igIGBTestNode*>(igMetaObject::createInstance(igIGBTestNode::getClassMeta(), nullptr));
    added->_value = 99;
    added->_numbers = static_cast<int32_t*>(igMalloc(3 * sizeof(int32_t)));
    for (int k = 0; k < 3; ++k) added->_numbers[k] = 900 + k;
    last->_next = added;  // the creation reference moves into the field
    shared->addObject(added);

    igCapturedReports reports;
    int written = 0;
    const std::string again = writeDirectory(shared.get(), true, &written);
    EXPECT_EQ(written, kChainSlots + 2);
    EXPECT_EQ(reports.errorCount(), 0);
    igSmartPointer<igIGBFile> reread = read(again, true, &result);
    ASSERT_EQ(result, kChainSlots + 2);
    auto* node = static_cast<igIGBTestNode*>(reread->getRefByName("root"));
    while (node && node->_next) node = node->_next;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->_value, 99);
    ASSERT_NE(node->_numbers, nullptr);
    EXPECT_EQ(node->_numbers[2], 902);
  });
}

TEST_F(IGBReadSharingTest, EveryCutOfTheFileFailsAndGivesEverythingBack) {
  Chain chain;
  const std::string bytes = chain.write(false);
  int result = 0;
  // Interned strings and the like that the first read makes last.
  read(bytes, true, &result);
  ASSERT_EQ(result, kChainSlots);
  const igFootprint start = igTakeFootprint();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    {
      igCapturedReports reports;
      igSmartPointer<igIGBFile> directory = read(bytes.substr(0, length), true, &result);
      EXPECT_EQ(result, -1);
      EXPECT_EQ(directory->getEntryCount(), 0);
      EXPECT_EQ(directory->_refList, nullptr);
      EXPECT_FALSE(directory->_validState);
      EXPECT_FALSE(directory->_loadPendingState);
    }
    igExpectFootprint(start);
    if (::testing::Test::HasFailure()) break;
  }
}

// Entry records of a built file: which of them are equal.
TEST_F(IGBReadSharingTest, OnlyEqualEntriesAreShared) {
  struct Case {
    const char* what;
    // Adds the second entry; the first is an unnamed igIGBMatchBase entry or
    // a counted block of 8 ints.
    bool memory;
    void (*second)(igIGBBuilder& file, int base, int child, int name);
    bool shared;
  };
  const Case cases[] = {
      {"equal objects", false, [](igIGBBuilder& f, int base, int, int) { f.addObjectEntry(base); }, true},
      {"another class", false, [](igIGBBuilder& f, int, int child, int) { f.addObjectEntry(child); }, false},
      {"a name", false, [](igIGBBuilder& f, int base, int, int name) { f.addObjectEntry(base, -1, name); }, false},
      {"equal blocks", true,
       [](igIGBBuilder& f, int, int, int) { f.addMemoryEntry(32, f.typeIndexOf("igIntMetaField")); }, true},
      {"another size", true,
       [](igIGBBuilder& f, int, int, int) { f.addMemoryEntry(28, f.typeIndexOf("igIntMetaField")); }, false},
      {"another type", true,
       [](igIGBBuilder& f, int, int, int) { f.addMemoryEntry(32, f.typeIndexOf("igFloatMetaField")); }, false},
      {"not counted", true,
       [](igIGBBuilder& f, int, int, int) { f.addMemoryEntry(32, f.typeIndexOf("igIntMetaField"), false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igIGBBuilder file;
    const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
    const int child = file.addProgramClass("igIGBMatchChild", base);
    const int name = file.addString("named");
    if (c.memory)
      file.addMemoryEntry(32, file.typeIndexOf("igIntMetaField"));
    else
      file.addObjectEntry(base);
    c.second(file, base, child, name);
    file.memory.assign(static_cast<std::size_t>(32 + (c.memory ? 32 : 0)), '\0');
    for (const auto& entry : file.entries)
      if (entry.classIndex == igIGBBuilder::kObjectDirEntry)
        file.objects.push_back(
            {entry.words[1], entry.words[1] == child ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{1, 2}});
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(file.bytes(), true, &result);
    ASSERT_EQ(result, 2);
    EXPECT_EQ(directory->get(0) == directory->get(1), c.shared);
    EXPECT_NE(directory->getRef(0), directory->getRef(1));
    EXPECT_NE(directory->getRef(1), nullptr);
  }
}

// An entry that cannot make its block after equal entries were shared: the
// read fails and the objects of the shared slots go.
TEST_F(IGBReadSharingTest, AnEntryFailingAfterSharedOnesGivesTheirObjectsBack) {
  igIGBBuilder file;
  const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  for (int i = 0; i < 3; ++i) file.addObjectEntry(base);
  file.addMemoryEntry(8, file.typeIndexOf("igIntMetaField"), true, 5);  // no alignment 5 in the file
  file.memory.assign(8, '\0');
  const std::string bytes = file.bytes();
  igExpectNoGrowth([&bytes] {
    igCapturedReports reports;
    int result = 0;
    igSmartPointer<igIGBFile> directory = read(bytes, true, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(directory->getEntryCount(), 0);
  });
}

}  // namespace

}  // namespace Gap::Core::testing
