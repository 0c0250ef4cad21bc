// Strip-length arrays: one 32-bit length per strip in the array's pool,
// resized keeping the leading lengths, freed at a count of 0.
#include "engine/gfx/geometry/igPrimLengthArray.h"

#include <gtest/gtest.h>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// Checks how a strip-length array is created, resized and freed. SetUp starts the math test core
// and registers the graphics libraries before it creates the array, and TearDown releases it, so a
// test begins with a fresh one. The tests call configure first, since it sets the strip count and
// the block that setLength and getLength work on.
class PrimLengthArray : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    array = igPrimLengthArray::instantiateFromPool(nullptr);
    ASSERT_NE(array, nullptr);
  }
  void TearDown() override { igObject::releaseIfSet(array); }

  igPrimLengthArray* array = nullptr;
};

TEST_F(PrimLengthArray, CreatingTheAbstractClassGivesOneWordPerStrip) {
  EXPECT_EQ(array->getMeta(), igPrimLengthArray1_1::getClassMeta());
  EXPECT_EQ(array->_dataSize, 32u);
  EXPECT_EQ(array->configure(3, 32), 12u);
  EXPECT_EQ(array->_numStrips, 3u);
  ASSERT_NE(array->_lengthData, nullptr);
  EXPECT_EQ(igGetSize(array->_lengthData), 12u);
  for (unsigned int strip = 0; strip < 3; ++strip) array->setLength(strip, 10 + strip);
  EXPECT_EQ(array->getLength(2), 12u);
  // The second argument picks the strip: strip 1 starts one 4-byte word into the block.
  EXPECT_EQ(array->getLengthPointer(0, 1), array->_lengthData + 4);
  EXPECT_EQ(*static_cast<unsigned int*>(array->getLengthPointer(0, 1)), 11u);
}

TEST_F(PrimLengthArray, ResizingKeepsTheLeadingLengthsAndZeroFrees) {
  array->configure(3, 32);
  for (unsigned int strip = 0; strip < 3; ++strip) array->setLength(strip, 5 + strip);
  // A data size of 16 is stored but does not shrink the words: five strips still take 5 * 4 = 20
  // bytes.
  EXPECT_EQ(array->configure(5, 16), 20u);
  EXPECT_EQ(array->_dataSize, 16u);
  // The lengths are now 5, 6, 7, 0, 0: strips added by growing read as 0.
  for (unsigned int strip = 0; strip < 5; ++strip) EXPECT_EQ(array->getLength(strip), strip < 3 ? 5 + strip : 0u);
  EXPECT_EQ(array->configure(2, 32), 8u);
  EXPECT_EQ(array->getLength(1), 6u);
  EXPECT_EQ(array->configure(0, 32), 0u);
  EXPECT_EQ(array->_lengthData, nullptr);
  EXPECT_EQ(array->_numStrips, 0u);
}

TEST_F(PrimLengthArray, AFailedResizeLeavesTheArrayAsItWas) {
  array->configure(2, 32);
  array->setLength(1, 9);
  unsigned char* block = array->_lengthData;
  // At 4 bytes per strip the first count needs 0x80000000 bytes, too many for a signed int, and
  // the second needs 2^32, which wraps to 0 in 32 bits.
  for (unsigned int count : {0x20000000u, 0x40000000u}) EXPECT_EQ(array->configure(count, 32), 0u) << count;
  EXPECT_EQ(array->_lengthData, block);
  EXPECT_EQ(array->_numStrips, 2u);
  EXPECT_EQ(array->getLength(1), 9u);
}

}  // namespace
}  // namespace Gap::Gfx
