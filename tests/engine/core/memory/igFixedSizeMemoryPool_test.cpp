/*
 * Exercises a pool that cuts a caller's buffer into equal elements and marks the used ones in a
 * bit map held in another pool. Activation rounds the element size up to the alignment, skips to
 * the first aligned address and makes the bit map; deactivation gives the map back. Each request
 * takes a whole element, searched for from the one after _lastAlloced and wrapping at the end. The
 * tests compare addresses with the buffer's start and use the net size to count the elements in
 * use.
 */
#include "engine/core/memory/igFixedSizeMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igAlignedBuffer;

class FixedSizeMemoryPoolTest : public testing::igPoolKindTest {
 protected:
  // 100 bytes at an address 2 past a multiple of 4, alignment 4, elements of
  // 10 bytes: elements of 12 from offset 2, eight of them.
  igFixedSizeMemoryPool* makeFixed(unsigned int size = 100, unsigned int elementSize = 10,
                                   unsigned int alignment = 4, unsigned int misalign = 2) {
    _buffers.push_back(std::make_unique<igAlignedBuffer>(size, misalign));
    igFixedSizeMemoryPool* pool = makePool<igFixedSizeMemoryPool>("Fixed");
    pool->setAlignment(alignment);
    pool->setElementSize(elementSize);
    pool->setRawMemoryForPool(_buffers.back()->data(), size, false);
    pool->activate();
    return pool;
  }
  uintptr_t raw() const { return _buffers.back()->address(); }
  // Valid after activation, which computes _offset and the rounded _elementSize. It reckons from
  // the buffer made last, so it suits the most recent pool.
  void* element(igFixedSizeMemoryPool* pool, unsigned int index) const {
    return reinterpret_cast<void*>(raw() + pool->_offset + index * pool->_elementSize);
  }
  // Ends at the first null, when no element is free. The size of 1 is enough, since a request
  // takes a whole element whatever its size.
  void fill(igFixedSizeMemoryPool* pool) {
    while (pool->malloc(1)) {
    }
  }

  std::vector<std::unique_ptr<igAlignedBuffer>> _buffers;
};

TEST_F(FixedSizeMemoryPoolTest, ActivationLaysOutAlignedElements) {
  igFixedSizeMemoryPool* pool = makeFixed();
  EXPECT_EQ(pool->_elementSize, 12u);
  EXPECT_EQ(pool->_offset, 2u);
  // (100 - 2) / 12 gives 8 elements and leaves 2 bytes unused. _lastAlloced starts at the last
  // index, so that the first search wraps round to element 0.
  EXPECT_EQ(pool->_numBits, 8u);
  EXPECT_EQ(pool->_lastAlloced, 7u);
  ASSERT_NE(pool->_bitArray, nullptr);
  EXPECT_EQ(_tables.bootstrap->getSize(pool->_bitArray), 2u);  // held by the pool's own pool
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->malloc(5)), raw() + 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->malloc(5)), raw() + 14);
  EXPECT_EQ(pool->getNetAllocated(), 24u);
  // Eight elements of 12 make 96 bytes, less the 24 in use. The skipped bytes at the front and the
  // rest at the end are not counted.
  EXPECT_EQ(pool->getAvailable(), 72u);
}

TEST_F(FixedSizeMemoryPoolTest, ElementSizeBelowTheAlignmentGrowsToIt) {
  // In the second case 9 grows to 16, the next multiple of 8, and an address 3 past a multiple of
  // 8 needs an offset of 5, leaving (128 - 5) / 16 = 7 elements. With alignment 1 neither size nor
  // offset changes.
  struct Case {
    unsigned int elementSize;
    unsigned int alignment;
    unsigned int misalign;
    unsigned int expectedSize;
    unsigned int expectedOffset;
  } cases[] = {{1, 8, 0, 8, 0}, {9, 8, 3, 16, 5}, {16, 16, 0, 16, 0}, {5, 1, 3, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elementSize);
    igFixedSizeMemoryPool* pool = makeFixed(128, c.elementSize, c.alignment, c.misalign);
    EXPECT_EQ(pool->_elementSize, c.expectedSize);
    EXPECT_EQ(pool->_offset, c.expectedOffset);
    EXPECT_EQ(pool->_numBits, (128 - c.expectedOffset) / c.expectedSize);
  }
}

TEST_F(FixedSizeMemoryPoolTest, NextFitWrapsToFreedElements) {
  igFixedSizeMemoryPool* pool = makeFixed();
  for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(pool->malloc(1), element(pool, i));
  EXPECT_EQ(pool->malloc(1), nullptr);
  EXPECT_EQ(pool->getLargestAvailable(), 0u);
  // Element 3 is the sole free one and _lastAlloced is 7, so the search has to wrap past the end
  // to find it. The largest available size is then one element, 12, or 0 when the pool is full.
  pool->free(element(pool, 3));
  EXPECT_EQ(pool->getLargestAvailable(), 12u);
  EXPECT_EQ(pool->mallocElement(), element(pool, 3));
  EXPECT_EQ(pool->_lastAlloced, 3u);
  EXPECT_EQ(pool->malloc(1), nullptr);
}

TEST_F(FixedSizeMemoryPoolTest, SizesAndRefusals) {
  igFixedSizeMemoryPool* pool = makeFixed();
  auto* block = static_cast<unsigned char*>(pool->malloc(12));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pool->malloc(13), nullptr);
  EXPECT_EQ(pool->calloc(13, 1), nullptr);
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);  // count × size overflows 32 bits
  // This product is exactly 0 in 32 bits, so comparing the multiplied size with the element size
  // could not refuse it.
  EXPECT_EQ(pool->callocAligned(0x10000, 0x10000, 4), nullptr);
  // getSize tells how many bytes are left from the address to the end of its element, so 4 bytes
  // in it gives 12 - 4 = 8. For a free element or an address outside the elements it gives 0.
  struct Case {
    void* address;
    unsigned int size;
  } cases[] = {{block, 12},
               {block + 4, 8},
               {block + 11, 1},
               {element(pool, 1), 0},  // free element
               {reinterpret_cast<void*>(raw()), 0},  // before element 0
               {reinterpret_cast<void*>(raw() + 100), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.address) - raw());
    EXPECT_EQ(pool->getSize(c.address), c.size);
  }
}

TEST_F(FixedSizeMemoryPoolTest, CallocZeroesTheWholeElement) {
  igFixedSizeMemoryPool* pool = makeFixed();
  std::memset(_buffers.back()->data(), 0xEE, 100);
  // calloc clears the full 12 bytes although 2 × 3 = 6 were asked for; byte 12 already belongs to
  // element 1. callocAligned clears just the 6 requested bytes, so byte 6 of its element keeps the
  // fill.
  auto* block = static_cast<unsigned char*>(pool->calloc(2, 3));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(block[12], 0xEE);
  auto* aligned = static_cast<unsigned char*>(pool->callocAligned(2, 3, 8));
  ASSERT_NE(aligned, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(aligned[i], 0);
  EXPECT_EQ(aligned[6], 0xEE);
}

TEST_F(FixedSizeMemoryPoolTest, MallocAlignedShiftsInsideTheElement) {
  // Elements of 12 at offset 2 from an address 2 past a multiple of 64:
  // element i starts at 64k + 4 + 12i, that is raw + 2 + 12i.
  igFixedSizeMemoryPool* pool = makeFixed();
  struct Case {
    unsigned int size;
    unsigned int alignment;
    uintptr_t expected;  // from raw
  } cases[] = {
      {4, 4, 2},    // element 0 is 4-aligned already
      {4, 8, 14},   // element 1 (64k + 16) is 8-aligned
      {8, 16, 30},  // element 2 (64k + 28): 64k + 32 leaves room for 8
      {8, 32, 62},  // elements 3 and 4 have no room after 32-alignment; element 5 (64k + 64) has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    void* block = pool->mallocAligned(c.size, c.alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) - raw(), c.expected);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
  }
  EXPECT_EQ(pool->_lastAlloced, 5u);
  // The four requests add up to 24 bytes, but each is counted as a whole element.
  EXPECT_EQ(pool->getNetAllocated(), 4u * 12);
  EXPECT_EQ(pool->getSize(element(pool, 3)), 0u);  // skipped elements stay free
  // The elements span 64k + 4 to 64k + 100, where the one multiple of 64 is 64k + 64. Element 5
  // starts there and is already taken, so the result is null whether or not that address is
  // 128-aligned.
  EXPECT_EQ(pool->mallocAligned(4, 128), nullptr);  // no element reaches a 128-aligned address with room
  EXPECT_EQ(pool->mallocAligned(13, 4), nullptr);
}

TEST_F(FixedSizeMemoryPoolTest, ReallocStaysInsideTheElementWhenItFits) {
  igFixedSizeMemoryPool* pool = makeFixed();
  auto* block = static_cast<char*>(pool->malloc(4));
  std::memcpy(block, "fixed", 6);
  EXPECT_EQ(pool->realloc(block, 12), block);
  EXPECT_EQ(pool->realloc(block + 4, 8), block + 4);
  // The copy covers what the old pointer could reach, 12 - 4 = 8 bytes, and not the 9 requested.
  // Freeing through the inner pointer releases all of element 0.
  auto* moved = static_cast<char*>(pool->realloc(block + 4, 9));  // 4 + 9 > 12: a new element
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved, element(pool, 1));
  EXPECT_EQ(std::memcmp(moved, "d", 2), 0);  // the 8 bytes from block + 4 came along
  EXPECT_EQ(pool->getSize(block), 0u);      // the old element is free again
  EXPECT_EQ(pool->realloc(moved, 13), nullptr);
  // Element 0 is free again, but the search goes on from element 1, the last one taken, and so
  // finds element 2 first.
  EXPECT_EQ(pool->realloc(nullptr, 3), element(pool, 2));
  // Size 0 acts as a free and returns null, so here null does not mean that the block was kept.
  EXPECT_EQ(pool->realloc(moved, 0), nullptr);
  EXPECT_EQ(pool->getSize(moved), 0u);
}

TEST_F(FixedSizeMemoryPoolTest, ReallocWithoutAFreeElementKeepsTheBlock) {
  igFixedSizeMemoryPool* pool = makeFixed();
  auto* block = static_cast<char*>(pool->malloc(4));
  fill(pool);
  std::memcpy(block + 6, "keep", 5);
  // 6 + 8 = 14 exceeds the element's 12 bytes and no other element is free. On this failure the
  // caller still owns the old block with its contents.
  EXPECT_EQ(pool->realloc(block + 6, 8), nullptr);
  EXPECT_EQ(pool->getSize(block), 12u);
  EXPECT_STREQ(block + 6, "keep");
}

TEST_F(FixedSizeMemoryPoolTest, ReallocAlignedMovesInsideOrAcrossElements) {
  igFixedSizeMemoryPool* pool = makeFixed();
  auto* block = static_cast<char*>(pool->malloc(4));  // element 0 at 64k + 4
  std::memcpy(block, "abc", 4);
  EXPECT_EQ(pool->reallocAligned(block, 4, 4), block);
  // 64k + 8 lies in element 0 with room for 8 bytes.
  auto* inside = static_cast<char*>(pool->reallocAligned(block, 8, 8));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(inside), raw() + 6);
  EXPECT_STREQ(inside, "abc");
  EXPECT_EQ(pool->getSize(inside), 8u);
  // 16-aligned 12 bytes cannot stay in element 0: element 1 (64k + 16) takes them.
  auto* across = static_cast<char*>(pool->reallocAligned(inside, 12, 16));
  EXPECT_EQ(across, element(pool, 1));
  EXPECT_STREQ(across, "abc");
  EXPECT_EQ(pool->getSize(block), 0u);
  fill(pool);
  // Back to the start of its own element when the size fits there.
  std::memcpy(across + 4, "xyz", 4);
  // From across + 4 just 8 bytes are left, too few for 12, but the element's start is 4-aligned
  // and has room. The block moves back there with its contents, so a full pool is no obstacle.
  EXPECT_EQ(pool->reallocAligned(across + 4, 12, 4), across);
  EXPECT_STREQ(across, "xyz");
  // 32-alignment needs another element, and none is free: the block stays.
  EXPECT_EQ(pool->reallocAligned(across + 4, 12, 32), nullptr);
  EXPECT_STREQ(across, "xyz");
  EXPECT_EQ(pool->reallocAligned(across, 0, 4), nullptr);
  EXPECT_EQ(pool->getSize(across), 0u);
}

TEST_F(FixedSizeMemoryPoolTest, MallocMultipleTakesARunThatNeverWraps) {
  igFixedSizeMemoryPool* pool = makeFixed();
  for (int i = 0; i < 5; ++i) pool->malloc(1);
  for (unsigned int i : {0u, 2u, 3u}) pool->free(element(pool, i));
  // Set by hand so that the search begins at element 1. Elements 2 and 3 are free but 4 ends that
  // run at two, so the three blocks go to 5, 6 and 7.
  pool->_lastAlloced = 0;  // elements 1 and 4 in use
  const unsigned int sizes[] = {4, 12, 1};
  void* out[3] = {};
  ASSERT_EQ(pool->mallocMultiple(3, sizes, out), 0);
  EXPECT_EQ(out[0], element(pool, 5));
  EXPECT_EQ(out[1], element(pool, 6));
  EXPECT_EQ(out[2], element(pool, 7));
  EXPECT_EQ(pool->_lastAlloced, 7u);
  // Free now: 0, 2, 3; a run of three would have to wrap past 7.
  void* untouched[3] = {&out, &out, &out};
  EXPECT_EQ(pool->mallocMultiple(3, sizes, untouched), 1);
  EXPECT_EQ(untouched[0], &out);
  const unsigned int tooLarge[] = {4, 13};
  EXPECT_EQ(pool->mallocMultiple(2, tooLarge, untouched), 1);
  const unsigned int two[] = {4, 4};
  // The search itself may wrap, though a run may not: from 7 it goes on at 0, which stands alone
  // because 1 is in use, and settles on 2 and 3.
  ASSERT_EQ(pool->mallocMultiple(2, two, out), 0);
  EXPECT_EQ(out[0], element(pool, 2));
  pool->freeMultiple(2, out);
  EXPECT_EQ(pool->getNetAllocated(), 5u * 12);
}

TEST_F(FixedSizeMemoryPoolTest, MallocMultipleAlignedNeedsRoomInEveryElement) {
  // Element i at 64k + 4 + 12i: with 16-alignment only elements 1, 2, 5 and 6
  // hold 8 bytes.
  igFixedSizeMemoryPool* pool = makeFixed();
  const unsigned int sizes[] = {8, 4};
  const unsigned int alignments[] = {16, 1};
  void* out[2] = {};
  // Element 0 has no 16-aligned address inside, so the run starts at 1. The second block has
  // alignment 1 and sits at the start of element 2.
  ASSERT_EQ(pool->mallocMultipleAligned(2, sizes, out, alignments), 0);
  EXPECT_EQ(out[0], element(pool, 1));
  EXPECT_EQ(out[1], element(pool, 2));
  EXPECT_EQ(pool->_lastAlloced, 2u);
  const unsigned int both16[] = {16, 16};
  // The search goes on at 3, where 64k + 48 leaves 4 bytes, too few for the first block's 8.
  // Element 4 has no aligned address, so the pair lands in 5 and 6.
  ASSERT_EQ(pool->mallocMultipleAligned(2, sizes, out, both16), 0);
  EXPECT_EQ(out[0], element(pool, 5));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[1]) - raw(), 2u + 12 * 6 + 4);  // element 6 shifted to 64k + 80
}

TEST_F(FixedSizeMemoryPoolTest, FreeOutsideTheElementsChangesNothing) {
  igFixedSizeMemoryPool* pool = makeFixed();
  fill(pool);
  int local = 0;
  // Besides null and a stack address, these are the bytes just outside the elements: raw is 2
  // before element 0, and raw + 98 is where element 7 ends. The pool is full, so a wrongly freed
  // element would lower the net size.
  void* addresses[] = {nullptr, &local, reinterpret_cast<void*>(raw()), reinterpret_cast<void*>(raw() + 98)};
  for (void* address : addresses) pool->free(address);
  EXPECT_EQ(pool->getNetAllocated(), 8u * 12);
}

TEST_F(FixedSizeMemoryPoolTest, LifecycleOfTheBitMap) {
  igFixedSizeMemoryPool* pool = makeFixed();
  fill(pool);
  // The result is the size of the raw range, not the bytes that were in use. _lastAlloced is back
  // at 7, so allocation starts again at element 0.
  EXPECT_EQ(pool->reset(), 100u);
  EXPECT_EQ(pool->getNetAllocated(), 0u);
  EXPECT_EQ(pool->_lastAlloced, 7u);
  EXPECT_EQ(pool->malloc(1), element(pool, 0));
  unsigned char* map = pool->_bitArray;
  // The map goes back to the pool it came from; the saved pointer is compared but not read. The
  // raw range and the layout survive, so activate alone brings the pool back, with a new map in
  // which element 0 is free.
  pool->deactivate();
  EXPECT_EQ(pool->_bitArray, nullptr);
  EXPECT_EQ(_tables.bootstrap->lastFreed, map);
  EXPECT_EQ(pool->malloc(1), nullptr);
  EXPECT_EQ(pool->getAvailable(), 0u);
  pool->free(element(pool, 0));  // no map: nothing to touch
  pool->activate();
  EXPECT_EQ(pool->malloc(1), element(pool, 0));

  igFixedSizeMemoryPool* withoutRaw = makePool<igFixedSizeMemoryPool>();
  withoutRaw->activate();
  EXPECT_FALSE(withoutRaw->_isActive);
  EXPECT_EQ(withoutRaw->mallocElement(), nullptr);
}

}  // namespace
}  // namespace Gap::Core
