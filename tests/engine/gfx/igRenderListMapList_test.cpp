// Render-list maps: a new list's transform-buffer fields, and a list with
// entries travelling through an IGB file in either byte order.
#include "engine/gfx/igRenderListMapList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// One entry as the list lays it out.
struct MapEntry {
  // With 4-byte pointers the layout is 4 bytes here, 4 for handle, 3 for the single-byte fields, 1
  // of padding and 4 for the count: 16 in all.
  void* addr;
  int32_t handle;
  char type;
  bool offset;
  bool conditionalJump;
  int32_t blendMatricesCount;
};
// The entries are copied into the list as raw memory, so a different size would shift every entry
// after the first.
static_assert(sizeof(MapEntry) == igRenderListMapList::kElementSize);

class RenderListMapIGB : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }
};

TEST_P(RenderListMapIGB, AListReadsBackWithItsEntriesAndTransformBuffers) {
  auto* list = igRenderListMapList::instantiateFromPool(nullptr);
  ASSERT_NE(list, nullptr);
  // These defaults of 1, 0 and 0 are all replaced below, so the values read back cannot be
  // mistaken for a new list's own.
  EXPECT_EQ(list->_transformBufferCount, 1u);
  EXPECT_EQ(list->_transformBufferReadIndex, 0u);
  EXPECT_EQ(list->_transformBufferWriteIndex, 0u);

  // The values are chosen to expose byte-order mistakes: 0x12345678 has four different bytes, and
  // 5 would become 0x05000000 if swapped wrongly. The -1 checks the sign, and the flags cover
  // three of their four combinations.
  const MapEntry entries[] = {
      {nullptr, 5, 'a', true, false, 4},
      {nullptr, -1, 2, false, true, 0},
      {nullptr, 0x12345678, 0, true, true, 32},
  };
  // Must come before the copy, which writes 3 times 16, or 48, bytes straight into `_data` and
  // does not grow the list.
  ASSERT_GE(list->setCount(3, igRenderListMapList::kElementSize), 0);
  std::memcpy(list->_data, entries, sizeof entries);
  // Three different numbers, so two fields exchanged in the file would be noticed.
  list->_transformBufferCount = 3;
  list->_transformBufferReadIndex = 1;
  list->_transformBufferWriteIndex = 2;

  int written = 0;
  const std::string bytes = igbgen::writeObjectBytes(list, "map", GetParam(), &written);
  ASSERT_GT(written, 0);
  int read = 0;
  igIGBFile* directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "map.igb", &read);
  ASSERT_NE(directory, nullptr);
  EXPECT_GT(read, 0);
  igRenderListMapList* back = nullptr;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
    auto* object = static_cast<igObject*>(directory->getRef(i));
    // Excludes the source list, which is still alive, so that only a list built by the reader can
    // match.
    if (object && object != list && object->isOfType(igRenderListMapList::getClassMeta()))
      back = static_cast<igRenderListMapList*>(object);
  }
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_transformBufferCount, 3u);
  EXPECT_EQ(back->_transformBufferReadIndex, 1u);
  EXPECT_EQ(back->_transformBufferWriteIndex, 2u);
  // An ASSERT, because the loop below reads three entries directly from memory.
  ASSERT_EQ(back->getCount(), 3);
  const auto* got = static_cast<const MapEntry*>(back->_data);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Fields are compared one by one rather than with memcmp, which would also compare the padding
    // byte.
    EXPECT_EQ(got[i].handle, entries[i].handle);
    EXPECT_EQ(got[i].type, entries[i].type);
    EXPECT_EQ(got[i].offset, entries[i].offset);
    EXPECT_EQ(got[i].conditionalJump, entries[i].conditionalJump);
    EXPECT_EQ(got[i].blendMatricesCount, entries[i].blendMatricesCount);
  }
  // `got` points into the data of the list that was read, so the directory is released only after
  // the comparisons.
  igbgen::releaseReadDirectory(directory);
  list->release();
}

// Bool() runs the test with false and true, one run for each byte order.
INSTANTIATE_TEST_SUITE_P(ByteOrders, RenderListMapIGB, ::testing::Bool());

}  // namespace
}  // namespace Gap::Gfx
