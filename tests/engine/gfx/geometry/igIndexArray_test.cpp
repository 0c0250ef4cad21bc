// Index arrays: block sizes by width, stores at the array's width, changing
// count and width while keeping the leading indices, and allocation failures
// that leave the array as it was.
#include "engine/gfx/geometry/igIndexArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPIndexArray.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Gives each test a new array that has not been configured. Tests that need one array per case
// make their own, since configure works only once on an array.
class IndexArray : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    array = igIndexArray::instantiateFromPool(nullptr);
    // A fatal failure here keeps the test body from running, but TearDown still runs, which is why
    // the release there has to accept a null array.
    ASSERT_NE(array, nullptr);
  }
  void TearDown() override { igObject::releaseIfSet(array); }

  // Reads through getIndex, so the values come back as unsigned int whatever the stored width, and
  // the list is empty for an array without indices.
  std::vector<unsigned int> indices() {
    std::vector<unsigned int> values;
    for (unsigned int i = 0; i < array->_numIndices; ++i) values.push_back(array->getIndex(i));
    return values;
  }

  igIndexArray* array = nullptr;
};

TEST_F(IndexArray, CreatingTheAbstractClassGivesThePlatformArray) {
  EXPECT_EQ(array->getMeta(), igPSPIndexArray::getClassMeta());
  EXPECT_EQ(array->_dataSize, IG_GFX_INDEX_SIZE_16_BIT);
  EXPECT_EQ(array->_indexData, nullptr);
}

// The answer is count times width: 6 indices take 6, 12 or 24 bytes. A width outside the three,
// here 7, is sized like 32 bits and is still stored as given in _dataSize.
TEST_F(IndexArray, ConfigureAllocatesOneBlockByWidthFromTheVertexPool) {
  struct Case {
    IG_GFX_INDEX_DATA_SIZE size;
    unsigned int bytes;
  };
  for (const Case& test : {Case{IG_GFX_INDEX_SIZE_8_BIT, 6}, Case{IG_GFX_INDEX_SIZE_16_BIT, 12},
                           Case{IG_GFX_INDEX_SIZE_32_BIT, 24}, Case{static_cast<IG_GFX_INDEX_DATA_SIZE>(7), 24}}) {
    igIndexArray* fresh = igIndexArray::instantiateFromPool(nullptr);
    EXPECT_EQ(fresh->configure(6, 3, test.size), test.bytes) << test.size;
    ASSERT_NE(fresh->_indexData, nullptr);
    EXPECT_EQ(igGetSize(fresh->_indexData), test.bytes);
    EXPECT_EQ(fresh->_numIndices, 6u);
    EXPECT_EQ(fresh->_dataSize, test.size);
    EXPECT_EQ(fresh->_usageFlags, 3u);
    EXPECT_EQ(fresh->_memPool, igGetMemoryPool(kIGMemoryPoolHandleVertex));
    EXPECT_EQ(igGetPoolOfPointer(fresh->_indexData), fresh->_memPool);
    // Configured once: a second configure changes nothing.
    unsigned char* block = fresh->_indexData;
    // An array that already has its block answers 0, the same as for a failed allocation. Changing
    // it takes reconfigure.
    EXPECT_EQ(fresh->configure(10, 0, IG_GFX_INDEX_SIZE_8_BIT), 0u);
    EXPECT_EQ(fresh->_indexData, block);
    EXPECT_EQ(fresh->_numIndices, 6u);
    EXPECT_EQ(fresh->_dataSize, test.size);
    fresh->release();
  }
}

// Stores drop the high bits without complaint: 0x12345 becomes 0x45 in 8 bits and 0x2345 in 16.
TEST_F(IndexArray, IndicesAreStoredAtTheArraysWidth) {
  struct Case {
    IG_GFX_INDEX_DATA_SIZE size;
    unsigned int stored;
  };
  for (const Case& test : {Case{IG_GFX_INDEX_SIZE_8_BIT, 0x45}, Case{IG_GFX_INDEX_SIZE_16_BIT, 0x2345},
                           Case{IG_GFX_INDEX_SIZE_32_BIT, 0x12345}}) {
    igIndexArray* fresh = igIndexArray::instantiateFromPool(nullptr);
    fresh->configure(3, 0, test.size);
    fresh->setIndex(1, 0x12345);
    EXPECT_EQ(fresh->getIndex(1), test.stored) << test.size;
    // Neighbours stay untouched.
    EXPECT_EQ(fresh->getIndex(0), 0u);
    EXPECT_EQ(fresh->getIndex(2), 0u);
    fresh->release();
  }
  array->configure(2, 0, IG_GFX_INDEX_SIZE_16_BIT);
  array->setIndex(0, 0x12345);
  EXPECT_EQ(*array->getIndexPointer16(0, 0), 0x2345);
  // The second argument counts indices, not bytes: 1 is two bytes into the block.
  EXPECT_EQ(array->getIndexPointer16(0, 1), reinterpret_cast<unsigned short*>(array->_indexData) + 1);
}

TEST_F(IndexArray, AWidthOutsideTheThreeStoresNothingAndReadsZero) {
  array->configure(2, 0, IG_GFX_INDEX_SIZE_32_BIT);
  array->setIndex32(0, 77);
  // Written straight to the field, so the block stays as it was allocated. setIndex and getIndex
  // choose by this width and find no case for 5, while getIndex32 does not consult it and still
  // reads the 77.
  array->_dataSize = static_cast<IG_GFX_INDEX_DATA_SIZE>(5);
  array->setIndex(0, 99);
  EXPECT_EQ(array->getIndex(0), 0u);
  EXPECT_EQ(array->getIndex32(0), 77u);
}

TEST_F(IndexArray, ReconfigureKeepsTheLeadingIndicesAtTheNewWidth) {
  array->configure(10, 0, IG_GFX_INDEX_SIZE_16_BIT);
  // Gives 0x1200, 0x1211, 0x1222, 0x1233 and so on, so the low bytes differ and show which index
  // each one came from.
  for (unsigned int i = 0; i < 10; ++i) array->setIndex(i, 0x1200 + i * 0x11);
  // Narrowing keeps the low 8 bits of the first four.
  EXPECT_EQ(array->reconfigure(4, 0, IG_GFX_INDEX_SIZE_8_BIT), 4u);
  EXPECT_EQ(array->_dataSize, IG_GFX_INDEX_SIZE_8_BIT);
  EXPECT_EQ(indices(), (std::vector<unsigned int>{0x00, 0x11, 0x22, 0x33}));
  // Widening zero-extends them; the new ones are as allocated (zero).
  array->setIndex(3, 0xF3);
  // 0xF3 has its top bit set, so widening it as a signed byte would give 0xFFFFFFF3.
  EXPECT_EQ(array->reconfigure(10, 1, IG_GFX_INDEX_SIZE_32_BIT), 40u);
  EXPECT_EQ(array->_usageFlags, 1u);
  EXPECT_EQ(indices(), (std::vector<unsigned int>{0x00, 0x11, 0x22, 0xF3, 0, 0, 0, 0, 0, 0}));
  // Equal widths copy.
  array->setIndex(9, 0xABCDEF01);
  // 0xABCDEF01 needs all 32 bits, so a copy that went through a narrower width would lose part of
  // it.
  EXPECT_EQ(array->reconfigure(12, 0, IG_GFX_INDEX_SIZE_32_BIT), 48u);
  EXPECT_EQ(array->getIndex(9), 0xABCDEF01u);
  EXPECT_EQ(array->getIndex(11), 0u);
}

// With no block there is nothing to carry over, and the answer is the byte count configure would
// give.
TEST_F(IndexArray, ReconfigureOfAnEmptyArrayOnlyConfigures) {
  EXPECT_EQ(array->reconfigure(5, 0, IG_GFX_INDEX_SIZE_8_BIT), 5u);
  EXPECT_EQ(array->_numIndices, 5u);
  EXPECT_EQ(indices(), (std::vector<unsigned int>(5, 0)));
}

// The largest index a draw compares with its vertex count: stores raise it,
// and it is found anew after writes through pointers (unlock), stores of
// another width, reconfiguration, copies and resets.
TEST_F(IndexArray, TheLargestIndexIsKeptThroughEveryChange) {
  EXPECT_EQ(array->getLargestIndex(), 0u);
  array->configure(4, 0, IG_GFX_INDEX_SIZE_16_BIT);
  EXPECT_EQ(indices(), (std::vector<unsigned int>(4, 0)));
  EXPECT_EQ(array->getLargestIndex(), 0u);
  array->setIndex(2, 9);
  array->setIndex16(1, 5);
  EXPECT_EQ(array->getLargestIndex(), 9u);
  array->setIndex(2, 3);
  // Overwriting the 9 with 3 does not lower the result. A store only raises it, so until the next
  // unlock it may be higher than any index present.
  EXPECT_EQ(array->getLargestIndex(), 9u);
  array->unlock(0);
  // Unlocking scans the block again: 0, 5, 3, 0 gives 5.
  EXPECT_EQ(array->getLargestIndex(), 5u);
  *array->getIndexPointer16(0, 3) = 40;
  // The 40 written through the pointer goes unnoticed until the unlock below.
  EXPECT_EQ(array->getLargestIndex(), 5u);
  array->unlock(0);
  EXPECT_EQ(array->getLargestIndex(), 40u);
  // A byte stored into index 3's high byte.
  array->setIndex8(7, 1);
  // Index 3 holds 40, or 0x28. Byte 7 is its high byte in little-endian order, so storing 1 there
  // makes it 0x128.
  EXPECT_EQ(array->getLargestIndex(), 0x128u);
  for (int mode : {0, 1}) {
    igSmartPointer<igObject> copy = array->createCopyInPoolRef(nullptr, mode);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<igIndexArray*>(copy.get())->getLargestIndex(), 0x128u) << mode;
  }
  // Only 0, 5 and 3 are kept. The 0x128 in the fourth index is dropped, so the largest must be
  // found again and not carried over.
  array->reconfigure(3, 0, IG_GFX_INDEX_SIZE_8_BIT);
  EXPECT_EQ(array->getLargestIndex(), 5u);
  array->resetFields();
  EXPECT_EQ(array->getLargestIndex(), 0u);
}

// A block that cannot be had (more than the pool holds, or more bytes than
// 32 bits count) leaves the array as it was and answers 0.
TEST_F(IndexArray, AFailedAllocationLeavesTheArrayAsItWas) {
  // At four bytes each, 0x20000000 indices need 0x80000000 bytes, which 32 bits can still count
  // but the pool cannot supply. 0x40000000 indices need 2 to the power 32, which would wrap to 0
  // and look like a tiny request.
  for (unsigned int count : {0x20000000u, 0x40000000u}) {
    igIndexArray* fresh = igIndexArray::instantiateFromPool(nullptr);
    EXPECT_EQ(fresh->configure(count, 1, IG_GFX_INDEX_SIZE_32_BIT), 0u) << count;
    EXPECT_EQ(fresh->_indexData, nullptr);
    EXPECT_EQ(fresh->_numIndices, 0u);
    EXPECT_EQ(fresh->_dataSize, IG_GFX_INDEX_SIZE_16_BIT);
    fresh->release();
  }
  array->configure(3, 2, IG_GFX_INDEX_SIZE_16_BIT);
  array->setIndex(2, 0x4321);
  unsigned char* block = array->_indexData;
  // The new block must be in hand before the old one is given up or any field is changed.
  // Otherwise the failure would lose the indices, or leave a count and width that do not fit the
  // block.
  EXPECT_EQ(array->reconfigure(0x40000000u, 0, IG_GFX_INDEX_SIZE_32_BIT), 0u);
  EXPECT_EQ(array->reconfigure(0x20000000u, 0, IG_GFX_INDEX_SIZE_32_BIT), 0u);
  EXPECT_EQ(array->_indexData, block);
  EXPECT_EQ(array->_numIndices, 3u);
  EXPECT_EQ(array->_dataSize, IG_GFX_INDEX_SIZE_16_BIT);
  EXPECT_EQ(array->_usageFlags, 2u);
  EXPECT_EQ(array->getIndex(2), 0x4321u);
}

}  // namespace
}  // namespace Gap::Gfx
