// Who frees the memory blocks of a read file: the objects take the blocks
// their fields hold, directly or through a table of blocks, when the read
// hands them over, and may then free, replace or resize them; the reader
// frees only the rest. Read twice, every file must give back every byte and
// leave the pools' heaps sound, also when its read fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tools/fuzz/enginePools.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

// A table of blocks, each owned through the table, and a block of its own.
// Once read from a file it converts them as a class that repacks what it
// read does: the first inner block is freed, the second replaced, the third
// kept, the table grown by one slot and its own block replaced.
class igIGBBlockTable : public igObject {
  IG_DECLARE_META(igIGBBlockTable)

 public:
  static constexpr unsigned int kInnerBytes = 16;
  static constexpr unsigned int kWrittenSlots = 3;

  void userInitialize(bool fromFile) override {
    igObject::userInitialize(fromFile);
    if (!fromFile || !_table || igGetSize(_table) < kWrittenSlots * sizeof(void*)) return;
    igFree(_table[0]);
    _table[0] = nullptr;
    if (_table[1]) _table[1] = replaced(_table[1], kInnerBytes);
    void** grown = static_cast<void**>(igRealloc(_table, (kWrittenSlots + 1) * sizeof(void*)));
    if (grown) {
      _table = grown;
      _table[kWrittenSlots] = nullptr;
    }
    if (_own) _own = static_cast<char*>(replaced(_own, igGetSize(_own)));
  }
  // The table and its inner blocks; the own block goes with its field.
  void userRelease() override {
    if (_table) {
      for (unsigned int k = 0; k < slots(); ++k) igFree(_table[k]);
      igFree(_table);
      _table = nullptr;
    }
    igObject::userRelease();
  }

  unsigned int slots() const { return _table ? igGetSize(_table) / sizeof(void*) : 0; }

  // A table of three inner blocks holding 1, 2 and 3 and a block holding
  // "own".
  void fill() {
    _table = static_cast<void**>(igMalloc(kWrittenSlots * sizeof(void*)));
    for (unsigned int k = 0; k < kWrittenSlots; ++k) {
      _table[k] = igMalloc(kInnerBytes);
      std::memset(_table[k], static_cast<int>(k + 1), kInnerBytes);
    }
    _own = static_cast<char*>(igMalloc(8));
    std::strcpy(_own, "own");
  }

  void** _table;
  char* _own;

 private:
  static void* replaced(void* block, unsigned int bytes) {
    void* fresh = igMalloc(bytes);
    if (fresh) std::memcpy(fresh, block, bytes);
    igFree(block);
    return fresh;
  }
};

IG_FIELDS(igIGBBlockTable) = {
    IG_FIELD(igMemoryRefMetaField, _table).element<igMemoryRefMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _own).element<igCharMetaField>().destructed(),
};

IG_DEFINE_META(igIGBBlockTable, igObject, .fields = &igIGBBlockTable::_fields)

namespace {

igIGBBlockTable* filledTable() {
  auto* table = static_cast<igIGBBlockTable*>(igMetaObject::createInstance(igIGBBlockTable::getClassMeta()));
  table->fill();
  return table;
}

// The bytes of a file of the objects, each under its own name.
std::string fileOf(std::initializer_list<igObject*> objects, bool swap) {
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  int n = 0;
  for (igObject* object : objects) directory->addObject(object, ("object" + std::to_string(n++)).c_str());
  int written = 0;
  std::string bytes = igbgen::writeDirectoryBytes(directory, swap, &written);
  directory->release();
  EXPECT_GT(written, 0);
  return bytes;
}

void expectSoundHeaps() {
  for (igMemoryPool* pool : fuzzpools::pools()) EXPECT_FALSE(pool->checkHeap()) << pool->getName();
}

class IGBReadBlockOwnershipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    igIGBBlockTable::registerClass();
  }
};

TEST_F(IGBReadBlockOwnershipTest, ObjectsFreeReplaceAndKeepTheBlocksTheyTookAndTheReaderFreesNone) {
  igIGBBlockTable* written = filledTable();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    const std::string bytes = fileOf({written}, swap);
    igExpectNoGrowth([&] {
      int result = 0;
      igIGBFile* directory = igReadIGBBytes(bytes, &result);
      ASSERT_GT(result, 0);
      auto* read = static_cast<igIGBBlockTable*>(directory->getRef(0));
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->slots(), igIGBBlockTable::kWrittenSlots + 1);
      EXPECT_EQ(read->_table[0], nullptr);
      for (unsigned int k : {1u, 2u}) {
        ASSERT_NE(read->_table[k], nullptr);
        EXPECT_EQ(static_cast<unsigned char*>(read->_table[k])[igIGBBlockTable::kInnerBytes - 1], k + 1);
      }
      EXPECT_STREQ(read->_own, "own");
      igbgen::releaseReadDirectory(directory);
      expectSoundHeaps();
    });
  }
  written->release();
}

// Two objects whose own blocks are one block: the read is refused before
// the objects take their blocks, so the objects let go of every block,
// tables and their inner blocks too, and the reader frees each once.
TEST_F(IGBReadBlockOwnershipTest, ARefusedReadFreesEachBlockOnceWithTablesHeldByObjects) {
  igIGBBlockTable* first = filledTable();
  igIGBBlockTable* second = filledTable();
  igFree(second->_own);
  second->_own = first->_own;
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    const std::string bytes = fileOf({first, second}, swap);
    igExpectNoGrowth([&] {
      int result = 0;
      igbgen::releaseReadDirectory(igReadIGBBytes(bytes, &result));
      EXPECT_EQ(result, -1);
      expectSoundHeaps();
    });
  }
  second->_own = nullptr;
  first->release();
  second->release();
}

}  // namespace
}  // namespace Gap::Core::testing
