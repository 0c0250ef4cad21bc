// Index and strip-length arrays travel through IGB files in either byte
// order: the platform's index array reads back with the same indices, the
// strip lengths with the same lengths; a record whose block is smaller than
// its count claims fails the read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPIndexArray.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

class IndexArrayIGB : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
  }

  // Writes the object alone and reads the file back; the first object of
  // `meta` read (null when none or when the read failed), its directory in
  // `directory` (released by the caller), readFile's result in `result`.
  static igObject* roundTrip(igObject* object, igMetaObject* meta, igIGBFile** directory, int* result) {
    int written = 0;
    const std::string bytes = igbgen::writeObjectBytes(object, "array", GetParam(), &written);
    EXPECT_GT(written, 0);
    *directory = igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "array.igb", result);
    if (!*directory || *result < 0) return nullptr;
    for (int i = 0; i < (*directory)->getEntryCount(); ++i) {
      if (!(*directory)->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta())) continue;
      auto* read = static_cast<igObject*>((*directory)->getRef(i));
      if (read && read != object && read->isOfType(meta)) return read;
    }
    return nullptr;
  }
};

TEST_P(IndexArrayIGB, IndicesOfEveryWidthReadBack) {
  for (IG_GFX_INDEX_DATA_SIZE size : {IG_GFX_INDEX_SIZE_8_BIT, IG_GFX_INDEX_SIZE_16_BIT, IG_GFX_INDEX_SIZE_32_BIT}) {
    igIndexArray* array = igIndexArray::instantiateFromPool(nullptr);
    array->configure(7, 1, size);
    for (unsigned int i = 0; i < 7; ++i) array->setIndex(i, 0x01020304u * (i + 1));
    igIGBFile* directory = nullptr;
    int result = 0;
    auto* back = static_cast<igIndexArray*>(roundTrip(array, igIndexArray::getClassMeta(), &directory, &result));
    ASSERT_NE(back, nullptr) << size;
    EXPECT_EQ(back->getMeta(), igPSPIndexArray::getClassMeta());
    EXPECT_EQ(back->_numIndices, 7u);
    EXPECT_EQ(back->_dataSize, size);
    EXPECT_EQ(back->_usageFlags, 1u);
    for (unsigned int i = 0; i < 7; ++i) EXPECT_EQ(back->getIndex(i), array->getIndex(i)) << size << " " << i;
    // Found from the block read, for the draws to compare.
    EXPECT_EQ(back->getLargestIndex(), array->getLargestIndex());
    EXPECT_EQ(back->getLargestIndex(), array->getIndex(6)) << size;
    igbgen::releaseReadDirectory(directory);
    array->release();
  }
}

TEST_P(IndexArrayIGB, StripLengthsReadBack) {
  igPrimLengthArray* array = igPrimLengthArray::instantiateFromPool(nullptr);
  array->configure(3, 32);
  for (unsigned int strip = 0; strip < 3; ++strip) array->setLength(strip, 0x10203 * (strip + 4));
  igIGBFile* directory = nullptr;
  int result = 0;
  auto* back =
      static_cast<igPrimLengthArray*>(roundTrip(array, igPrimLengthArray::getClassMeta(), &directory, &result));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getMeta(), igPrimLengthArray1_1::getClassMeta());
  EXPECT_EQ(back->_numStrips, 3u);
  EXPECT_EQ(back->_dataSize, 32u);
  for (unsigned int strip = 0; strip < 3; ++strip) EXPECT_EQ(back->getLength(strip), array->getLength(strip));
  igbgen::releaseReadDirectory(directory);
  array->release();
}

// Counts that claim more than the block holds (no block at all included).
TEST_P(IndexArrayIGB, CountsTheBlockDoesNotHoldFailTheRead) {
  struct Case {
    unsigned int configured;
    unsigned int claimed;
    IG_GFX_INDEX_DATA_SIZE claimedSize;
  };
  for (const Case& test : {Case{4, 5, IG_GFX_INDEX_SIZE_8_BIT}, Case{4, 4, IG_GFX_INDEX_SIZE_32_BIT},
                           Case{0, 3, IG_GFX_INDEX_SIZE_16_BIT}}) {
    igIndexArray* array = igIndexArray::instantiateFromPool(nullptr);
    if (test.configured) array->configure(test.configured, 0, IG_GFX_INDEX_SIZE_8_BIT);
    array->_numIndices = test.claimed;
    array->_dataSize = test.claimedSize;
    igIGBFile* directory = nullptr;
    int result = 0;
    EXPECT_EQ(roundTrip(array, igIndexArray::getClassMeta(), &directory, &result), nullptr);
    EXPECT_LT(result, 0) << test.claimed;
    igbgen::releaseReadDirectory(directory);
    array->_numIndices = test.configured;
    array->release();
  }
  igPrimLengthArray* lengths = igPrimLengthArray::instantiateFromPool(nullptr);
  lengths->configure(2, 32);
  lengths->_numStrips = 3;
  igIGBFile* directory = nullptr;
  int result = 0;
  EXPECT_EQ(roundTrip(lengths, igPrimLengthArray::getClassMeta(), &directory, &result), nullptr);
  EXPECT_LT(result, 0);
  igbgen::releaseReadDirectory(directory);
  lengths->release();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, IndexArrayIGB, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Swapped" : "Native"; });

}  // namespace
}  // namespace Gap::Gfx
