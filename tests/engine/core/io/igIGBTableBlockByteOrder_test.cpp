// The blocks of a table of blocks are stored as bytes; a table field that
// names their element type has them in the file's byte order, written and
// read, whole elements only. Tables without that type stay bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Core::testing {

// A table of blocks of 4-byte integers and a table of plain bytes.
class igIGBTypedBlockTables : public igObject {
  IG_DECLARE_META(igIGBTypedBlockTables)

 public:
  void userRelease() override {
    for (void*** table : {&_numbers, &_bytes}) {
      if (!*table) continue;
      for (unsigned int k = 0; k < igGetSize(*table) / sizeof(void*); ++k) igFree((*table)[k]);
      igFree(*table);
      *table = nullptr;
    }
    igObject::userRelease();
  }

  void** _numbers;
  void** _bytes;
};

IG_FIELDS(igIGBTypedBlockTables) = {
    IG_FIELD(igMemoryRefMetaField, _numbers).element<igMemoryRefMetaField>().finish([](igMetaField* field) {
      static_cast<igMemoryRefMetaField*>(field)->_memTypeRef = igIntMetaField::getClassTypeInstance();
    }),
    IG_FIELD(igMemoryRefMetaField, _bytes).element<igMemoryRefMetaField>(),
};

IG_DEFINE_META(igIGBTypedBlockTables, igObject, .fields = &igIGBTypedBlockTables::_fields)

namespace {

// Two whole integers; one integer and two bytes of a partial element; and
// four plain bytes.
const std::string kWholeNumbers("\x04\x03\x02\x01\x08\x07\x06\x05", 8);
const std::string kPartialNumbers("\x14\x13\x12\x11\xAA\xBB", 6);
const std::string kPlainBytes("\x21\x22\x23\x24", 4);

std::string reversedWords(const std::string& block) {
  std::string reversed = block;
  for (std::size_t at = 0; at + 4 <= reversed.size(); at += 4) std::reverse(&reversed[at], &reversed[at + 4]);
  return reversed;
}

void** tableOf(std::initializer_list<std::string> blocks) {
  auto** table = static_cast<void**>(igMalloc(static_cast<unsigned int>(blocks.size() * sizeof(void*))));
  int k = 0;
  for (const std::string& block : blocks) {
    table[k] = igMalloc(static_cast<unsigned int>(block.size()));
    std::memcpy(table[k++], block.data(), block.size());
  }
  return table;
}

std::string blockAt(void** table, int k) {
  return table && table[k] ? std::string(static_cast<const char*>(table[k]), igGetSize(table[k])) : std::string();
}

class IGBTableBlockByteOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    igIGBTypedBlockTables::registerClass();
  }
};

TEST_F(IGBTableBlockByteOrderTest, TypedTableBlocksTravelInTheFilesByteOrder) {
  auto* written =
      static_cast<igIGBTypedBlockTables*>(igMetaObject::createInstance(igIGBTypedBlockTables::getClassMeta()));
  written->_numbers = tableOf({kWholeNumbers, kPartialNumbers});
  written->_bytes = tableOf({kPlainBytes});
  ASSERT_EQ(blockAt(written->_numbers, 1), kPartialNumbers);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    int count = 0;
    const std::string bytes = igbgen::writeObjectBytes(written, "tables", swap, &count);
    ASSERT_GT(count, 0);
    // In the file: the integers in its order, the partial element's bytes
    // and the plain bytes as they are.
    EXPECT_NE(bytes.find(swap ? reversedWords(kWholeNumbers) : kWholeNumbers), std::string::npos);
    EXPECT_NE(bytes.find(swap ? reversedWords(kPartialNumbers) : kPartialNumbers), std::string::npos);
    EXPECT_NE(bytes.find(kPlainBytes), std::string::npos);
    // The written blocks are as they were.
    EXPECT_EQ(blockAt(written->_numbers, 0), kWholeNumbers);
    EXPECT_EQ(blockAt(written->_numbers, 1), kPartialNumbers);

    int result = 0;
    igIGBFile* directory = igReadIGBBytes(bytes, &result);
    ASSERT_GT(result, 0);
    ASSERT_NE(directory, nullptr);
    igIGBTypedBlockTables* read = nullptr;
    for (int i = 0; i < directory->getEntryCount() && !read; ++i) {
      auto* object = static_cast<igObject*>(directory->getRef(i));
      if (directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta()) && object &&
          object->isOfType(igIGBTypedBlockTables::getClassMeta()))
        read = static_cast<igIGBTypedBlockTables*>(object);
    }
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(blockAt(read->_numbers, 0), kWholeNumbers);
    EXPECT_EQ(blockAt(read->_numbers, 1).substr(0, kPartialNumbers.size()), kPartialNumbers);
    EXPECT_EQ(blockAt(read->_bytes, 0).substr(0, kPlainBytes.size()), kPlainBytes);
    igbgen::releaseReadDirectory(directory);
  }
  written->release();
}

}  // namespace
}  // namespace Gap::Core::testing
