/*
 * Drives the arena memory pool through its calls and checks the results against block headers, the
 * pool's counters and the report log. Most tests take an activated pool from `makeArena`; those
 * that need raw memory or an inactive pool use `makePool` and do the steps themselves, with raw
 * memory set before activation. A pool index is likewise set before the first block is made, since
 * it decides the form of the header. The counters tie the calls together: user bytes, block
 * lengths and block counts return to zero once everything is freed. Many tests also end on an
 * empty log, so an unexpected report fails them.
 */
#include "engine/core/memory/igArenaMemoryPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igSystemMemory.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using B = igArenaBlock;
using Pool = igArenaMemoryPool;

class ArenaPool : public igArenaTest {};

bool aligned(void* ptr, unsigned int alignment) { return reinterpret_cast<uintptr_t>(ptr) % alignment == 0; }

// A request for nothing still gets a block of its own that has to be freed. Its user size is 0,
// while the overhead count shows the 16 bytes it takes up.
TEST_F(ArenaPool, MallocZeroGivesAnAlignedBlockOfTheSmallestLength) {
  Pool* pool = makeArena();
  void* block = pool->malloc(0);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(aligned(block, 8));
  EXPECT_EQ(pool->getSize(block), 0u);
  EXPECT_EQ(B::length(headerOf(block)), 16u);
  EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 16u);
  pool->free(block);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

// A pool index and a request size, with the header form and the smallest block length they should
// lead to.
struct HeaderCase {
  int poolIndex;
  unsigned int size;
  bool extended;
  unsigned int smallest;
};

class ArenaHeader : public igArenaTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(ArenaHeader, ShortOrExtendedBySizeAndPoolIndex) {
  const HeaderCase c = GetParam();
  Pool* pool = makeArena();
  pool->setPoolIndex(c.poolIndex);
  EXPECT_EQ(pool->_smallestChunkSize, c.smallest);
  auto* block = static_cast<unsigned char*>(pool->malloc(c.size));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(aligned(block, 8));
  // The byte before the user bytes is the high byte of the last header word on a little-endian
  // machine, so 0x80 is that word's top bit, which marks the extended form.
  EXPECT_EQ((block[-1] & 0x80) != 0, c.extended);
  EXPECT_EQ(B::isExtended(headerOf(block)), c.extended);
  EXPECT_EQ(pool->getSize(block), c.size);
  EXPECT_EQ(pool->getBlockPoolIndex(block), c.poolIndex);
  // Writes every byte that was asked for. If the block were shorter than its size, this would run
  // into the next header.
  std::memset(block, 0x5A, c.size);
  pool->free(block);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
}

// With index 3 the form changes between 65532 and 65536 bytes. Index 300 does not fit a short
// header, so even an empty block is extended there, and the smallest length grows from 16 to 24.
INSTANTIATE_TEST_SUITE_P(Forms, ArenaHeader,
                         ::testing::Values(HeaderCase{3, 65532, false, 16}, HeaderCase{3, 65536, true, 16},
                                           HeaderCase{3, 0, false, 16}, HeaderCase{300, 0, true, 24},
                                           HeaderCase{300, 100, true, 24}, HeaderCase{300, 200000, true, 24}));

TEST_F(ArenaPool, FreeOfNullTouchesNothingAlsoWithDelayedFree) {
  // Both list elements must have one type for the loop to deduce: the combined flags are an int,
  // so the single flag is converted to int as well.
  for (int flags : {int{Pool::kZeroMemory}, Pool::kZeroMemory | Pool::kDelayFree}) {
    Pool* pool = makeArena(flags);
    pool->free(nullptr);
    EXPECT_EQ(pool->_localFreeCount, 0u);
    // With delayed free a block is queued rather than released at once; a null must not get into
    // that queue.
    EXPECT_EQ(pool->_delayedFreeList, nullptr);
  }
}

TEST_F(ArenaPool, FreeThroughAnotherPoolFreesInTheOwnerWithANotice) {
  Pool* owner = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Owner");
  Pool* other = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Other");
  void* block = owner->malloc(40);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(owner->contains(block));
  EXPECT_FALSE(other->contains(block));
  // The pool named in the call is not the block's owner. The owner is found from the block, does
  // the free and counts it, and the other pool's counters stay as they were.
  other->free(block);
  EXPECT_EQ(owner->_localNetAllocationCount, 0u);
  EXPECT_EQ(other->_localFreeCount, 0u);
  EXPECT_TRUE(reported("igArenaMemoryPool::free(E112): Attempt to free or realloc user block")) << allReports();
}

TEST_F(ArenaPool, ReallocThroughAnotherPoolResizesInTheOwner) {
  Pool* owner = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Owner");
  Pool* other = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Other");
  auto* block = static_cast<char*>(owner->malloc(16));
  std::strcpy(block, "kept");
  auto* grown = static_cast<char*>(other->realloc(block, 400));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "kept");
  // The resized block stays with its owner, although the call went through the other pool.
  EXPECT_TRUE(owner->contains(grown));
  EXPECT_EQ(owner->getSize(grown), 400u);
  EXPECT_TRUE(reported("(E113)")) << allReports();
  owner->free(grown);
}

TEST_F(ArenaPool, SentinelFlagChangesOnlyWhileInactive) {
  Pool* pool = makeArena();
  // Sentinels change where the user bytes lie in a block, so the flag cannot switch under blocks
  // already handed out. The refusal is answered with 1, and a flag without that effect is accepted
  // below.
  EXPECT_EQ(pool->setPoolOptionFlags(pool->_poolOptionFlags | Pool::kSentinels), 1);
  EXPECT_TRUE(
      reported("igArenaMemoryPool::setPoolOptionFlags(E111): You are not allowed to change the kSentinels "
               "flag on an activated pool."));
  EXPECT_EQ(pool->setPoolOptionFlags(pool->_poolOptionFlags | Pool::kFillMemory), 0);
  pool->deactivate();
  EXPECT_EQ(pool->setPoolOptionFlags(pool->_poolOptionFlags | Pool::kSentinels), 0);
  EXPECT_NE(pool->_poolOptionFlags & Pool::kSentinels, 0);
}

TEST_F(ArenaPool, SentinelsSurroundTheUserBytes) {
  Pool* pool = makeArena(Pool::kSentinels | Pool::kZeroMemory);
  auto* block = static_cast<unsigned char*>(pool->malloc(10));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(B::load(reinterpret_cast<uintptr_t>(block) - 4), Pool::kSentinelMarker);
  // Two words precede the user bytes: the marker at -4 and, at -8, the sentinel offset, here 8.
  // `free` uses them to get back to the real header.
  EXPECT_EQ(B::load(reinterpret_cast<uintptr_t>(block) - 8), 8u);
  const unsigned char tail[] = {0xBF, 0xBB, 0xBB, 0xBB};
  // The tail follows the 10 requested bytes directly, at an address that is not a multiple of 4,
  // so it is compared byte by byte.
  EXPECT_EQ(std::memcmp(block + 10, tail, 4), 0);
  EXPECT_EQ(pool->getSize(block), 10u);
  EXPECT_TRUE(pool->contains(block));
  auto* aligned64 = static_cast<unsigned char*>(pool->mallocAligned(24, 64));
  ASSERT_NE(aligned64, nullptr);
  EXPECT_TRUE(aligned(aligned64, 64));
  EXPECT_EQ(pool->getSize(aligned64), 24u);
  pool->free(block);
  pool->free(aligned64);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, FillPatternsMarkNewAndFreedBlocks) {
  Pool* pool = makeArena(Pool::kFillMemory);
  auto* block = static_cast<unsigned char*>(pool->malloc(100));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0xCD) << i;
  // `calloc` has to win over the fill flag: its bytes are 0 and not 0xCD.
  auto* zeroed = static_cast<unsigned char*>(pool->calloc(10, 10));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  pool->free(block);
  // The freed user area (past the free-list links) holds the freed pattern.
  EXPECT_EQ(block[50], 0xFD);
  pool->free(zeroed);
}

// A new block's zeroing clears exactly its bytes: every tail length after the
// 16-byte stores, at 4- and 8-byte-aligned starts, and across the kilobyte
// where the C library takes over.
TEST(ArenaBlockZero, ClearsExactlyTheCountedBytes) {
  // The buffer's own alignment of 16 makes the offsets 4 and 8 exact alignments. The largest case
  // ends at 8 + 1025 = 1033, which leaves bytes behind it that must still read 0xAB.
  alignas(16) unsigned char buffer[1200];
  std::vector<uint32_t> counts = {100, 1023, 1024, 1025};
  for (uint32_t count = 0; count <= 40; ++count) counts.push_back(count);
  for (const uint32_t offset : {4u, 8u}) {
    for (const uint32_t count : counts) {
      SCOPED_TRACE(::testing::Message() << "offset " << offset << ", count " << count);
      std::memset(buffer, 0xAB, sizeof buffer);
      B::zero(reinterpret_cast<uintptr_t>(buffer + offset), count);
      for (uint32_t i = 0; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], i >= offset && i < offset + count ? 0 : 0xAB) << i;
    }
  }
}

TEST_F(ArenaPool, CallocWhoseProductOverflowsFails) {
  Pool* pool = makeArena();
  // 0x10000 * 0x10001 is 0x100010000, which wraps to 0x10000 in 32 bits. Unchecked, the call would
  // return a 64 KiB block for a request of over 4 GiB. The aligned case below wraps to exactly 0.
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);
  EXPECT_EQ(pool->calloc(0xFFFFFFFFu, 2), nullptr);
  EXPECT_EQ(pool->callocAligned(0x40000000u, 8, 16), nullptr);
  EXPECT_EQ(pool->_localAllocationCount, 0u);
  void* block = pool->calloc(1000, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pool->getSize(block), 4000u);
  pool->free(block);
}

TEST_F(ArenaPool, ReallocToTheFreeRequestSizeFailsAndKeepsTheBlock) {
  Pool* pool = makeArena();
  auto* block = static_cast<char*>(pool->malloc(32));
  std::strcpy(block, "still here");
  // Sizes this close to the 32-bit limit wrap once the header is added: 0xFFFFFFF0 + 16 is 0. The
  // resize must fail and leave the old block allocated with its contents.
  EXPECT_EQ(pool->realloc(block, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(pool->realloc(block, 0xFFFFFFF0u), nullptr);
  EXPECT_EQ(pool->_localNetAllocationCount, 1u);
  EXPECT_STREQ(block, "still here");
  pool->free(block);
}

TEST_F(ArenaPool, ContiguousPoolDoesNotReuseFreedBlocks) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kContiguous);
  void* first = pool->malloc(100);
  void* keep = pool->malloc(100);
  pool->free(first);
  void* second = pool->malloc(100);
  // A contiguous pool passes over the gap left by `first` and takes memory behind `keep`, so later
  // blocks have higher addresses.
  EXPECT_GT(reinterpret_cast<uintptr_t>(second), reinterpret_cast<uintptr_t>(keep));
  pool->free(second);
  pool->free(keep);
  // Without the flag the freed block is reused.
  Pool* reusing = makeArena();
  first = reusing->malloc(100);
  keep = reusing->malloc(100);
  reusing->free(first);
  EXPECT_EQ(reusing->malloc(100), first);
}

TEST_F(ArenaPool, ReallocGrowsInPlaceAtTheTopAndMovesForAlignment) {
  Pool* pool = makeArena();
  auto* block = static_cast<char*>(pool->malloc(64));
  std::strcpy(block, "abc");
  // The block is the last one before the free top of the arena, so it can take the extra bytes
  // from there and keep its address.
  void* grown = pool->realloc(block, 2000);
  EXPECT_EQ(grown, block);
  EXPECT_EQ(pool->getSize(grown), 2000u);
  void* moved = pool->reallocAligned(grown, 2000, 256);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(aligned(moved, 256));
  EXPECT_STREQ(static_cast<char*>(moved), "abc");
  // Shrinking gives up the end of the block, so the address stays the same.
  void* shrunk = pool->realloc(moved, 10);
  EXPECT_EQ(shrunk, moved);
  EXPECT_EQ(pool->getSize(shrunk), 10u);
  pool->free(shrunk);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
}

TEST_F(ArenaPool, ReallocAcrossTheShortHeaderLimitMovesTheData) {
  Pool* pool = makeArena();
  auto* block = static_cast<unsigned char*>(pool->malloc(1000));
  for (int i = 0; i < 1000; ++i) block[i] = static_cast<unsigned char>(i * 7);
  // 1000 bytes use a short header and 70000 need an extended one. The user bytes then start at
  // another distance from the header, so the contents have to be moved along.
  auto* grown = static_cast<unsigned char*>(pool->realloc(block, 70000));
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(B::isExtended(headerOf(grown)));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7)) << i;
  // Going back to 100 bytes keeps the address, so the extended header stays although a short one
  // would do.
  auto* back = static_cast<unsigned char*>(pool->realloc(grown, 100));
  EXPECT_EQ(back, grown);
  EXPECT_EQ(pool->getSize(back), 100u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(back[i], static_cast<unsigned char>(i * 7)) << i;
  pool->free(back);
}

struct MaxSizeCase {
  int flags;
  Pool::MessageLevel messages;
  const char* expected;  // null: nothing reported
};

class ArenaMaxSize : public igArenaTest, public ::testing::WithParamInterface<MaxSizeCase> {};

// Allocates up to the limit, asks for more, and compares the failure's report with the message
// level. A null `expected` demands an empty log, not just the absence of one text.
TEST_P(ArenaMaxSize, GrowthPastTheLimitFails) {
  const MaxSizeCase c = GetParam();
  Pool* pool = makeArena(Pool::kZeroMemory | c.flags, c.messages);
  pool->setMaxSize(4096);
  // Without a minimum increment the arena grows only by what is needed, so the first 100 bytes
  // bring it to one 4096-byte step, which is already the limit.
  pool->setMinimumIncrement(0);
  void* small = pool->malloc(100);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(pool->getDynamicSize(), 4096u);
  EXPECT_EQ(pool->malloc(8000), nullptr);
  if (c.expected) {
    EXPECT_TRUE(reported(c.expected)) << allReports();
  } else {
    EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
  }
  pool->free(small);
}

// The refusal is a notification and stays silent when only errors are shown. With the assert flag
// it is reported at that level too, under another number.
INSTANTIATE_TEST_SUITE_P(
    Levels, ArenaMaxSize,
    ::testing::Values(MaxSizeCase{0, Pool::kErrorMessages, nullptr},
                      MaxSizeCase{0, Pool::kNotifications,
                                  "igArenaMemoryPool(Arena)(E91) - Operation refused request of 8000 bytes\nPool has "
                                  "already allocated 4096 bytes of maximum 4096 bytes\n"},
                      MaxSizeCase{Pool::kAssertOnMaxSizeReached, Pool::kErrorMessages,
                                  "igArenaMemoryPool(Arena)(E101): Maximum memory size limit of 4096 bytes "
                                  "reached.\n4096 bytes already allocated."}));

TEST_F(ArenaPool, PreSizeIsTakenWithTheFirstGrowth) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kAssertOnPreSizeReached);
  pool->setPreSize(1024 * 1024);
  // The whole pre-size is already held here, before the first malloc.
  EXPECT_EQ(pool->getDynamicSize(), 1024u * 1024u);
  std::vector<void*> blocks;
  // 30 blocks of 30000 are 900000 bytes and fit in the 1048576 taken. Ten more make 1200000, which
  // forces the growth that E102 reports.
  for (int i = 0; i < 30; ++i) blocks.push_back(pool->malloc(30000));
  EXPECT_EQ(pool->getDynamicSize(), 1024u * 1024u);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
  for (int i = 0; i < 10; ++i) blocks.push_back(pool->malloc(30000));
  EXPECT_GT(pool->getDynamicSize(), 1024u * 1024u);
  EXPECT_TRUE(reported("igArenaMemoryPool(E102): Pre size value of 1048576 bytes reached in pool Arena."))
      << allReports();
  for (void* block : blocks) pool->free(block);
}

TEST_F(ArenaPool, MultipleAllocationSharesOneBlock) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kSentinels);
  // The sizes mix an empty member, one large enough for an extended header and two small ones, so
  // members of both header forms lie next to each other.
  const unsigned int sizes[] = {10, 0, 70000, 33};
  void* out[4];
  ASSERT_EQ(pool->mallocMultiple(4, sizes, out), 0);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(out[i], nullptr);
    EXPECT_TRUE(aligned(out[i], 8));
    EXPECT_EQ(pool->getSize(out[i]), sizes[i]);
    EXPECT_TRUE(pool->contains(out[i]));
    std::memset(out[i], i + 1, sizes[i]);
  }
  // Four members plus the shared block that holds them.
  EXPECT_EQ(pool->_localNetAllocationCount, 5u);
  pool->free(out[1]);
  pool->free(out[0]);
  pool->free(out[3]);
  // Three members are gone; the last one and the shared block are left. Freeing that last member
  // releases the shared block as well, so the count drops from 2 to 0.
  EXPECT_EQ(pool->_localNetAllocationCount, 2u);
  pool->free(out[2]);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
  EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 0u);

  ASSERT_EQ(pool->mallocMultiple(3, sizes, out), 0);
  pool->free(out[0]);
  // `out[0]` has already been freed when the array is passed on. The checks below expect every
  // block to be counted once and nothing to be reported.
  pool->freeMultiple(3, out);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_EQ(pool->_localAllocationCount, pool->_localFreeCount);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, ReallocOfAMemberMovesItOutOfTheSharedBlock) {
  Pool* pool = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kLightChecking);
  const unsigned int sizes[] = {16, 16};
  void* out[2];
  ASSERT_EQ(pool->mallocMultiple(2, sizes, out), 0);
  std::memset(out[0], 0x11, 16);
  std::memset(out[1], 0x22, 16);
  // A member's neighbour starts right behind it inside the shared block, so the member cannot grow
  // there and must move to a block of its own.
  auto* moved = static_cast<unsigned char*>(pool->realloc(out[0], 500));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(static_cast<void*>(moved), out[0]);
  EXPECT_EQ(moved[15], 0x11);
  EXPECT_EQ(static_cast<unsigned char*>(out[1])[15], 0x22);  // the neighbour is untouched
  pool->free(out[1]);
  pool->free(moved);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_FALSE(pool->checkHeap());
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, MultipleAllocationFailsWithALargeAlignment) {
  Pool* pool = makeArena();
  pool->setAlignment(16);
  const unsigned int sizes[] = {10, 20};
  // Filled with non-null pointers, so the checks below show that the failed call cleared them.
  void* out[2] = {&out, &out};
  EXPECT_EQ(pool->mallocMultiple(2, sizes, out), 1);
  EXPECT_EQ(out[0], nullptr);
  EXPECT_EQ(out[1], nullptr);
}

TEST_F(ArenaPool, SystemBlocksComeFromTheSystemAndGoBackThere) {
  Pool* pool = makeArena(Pool::kFillMemory | Pool::kSentinels);
  auto* block = static_cast<unsigned char*>(pool->mallocFromSystem(300));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(aligned(block, 8));
  EXPECT_EQ(block[0], 0xCD);
  EXPECT_EQ(pool->getSize(block), 300u);
  EXPECT_TRUE(pool->contains(block));
  // The third header word marks a block that came straight from the system, which tells `free` to
  // return it there and not to a bin.
  EXPECT_TRUE(B::third(headerOf(block)) & B::kThirdSystemBlock);
  auto* moved = static_cast<unsigned char*>(pool->realloc(block, 600));
  ASSERT_NE(moved, nullptr);
  // Byte 299 is the last one of the old block, so the whole content was copied.
  EXPECT_EQ(moved[299], 0xCD);
  pool->free(moved);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, FixedArenaServesItsRangeAndReportsExhaustion) {
  igAlignedBuffer buffer(8192, 3);
  auto* pool = makePool<Pool>("Fixed");
  // The raw memory has to be in place before `activate`.
  ASSERT_EQ(pool->setRawMemoryForPool(buffer.data(), 8192, false), 0);
  pool->activate();
  std::vector<void*> blocks;
  // Allocates until the pool answers null, since a fixed pool cannot grow past its range.
  for (void* block; (block = pool->malloc(1000)) != nullptr;) {
    EXPECT_TRUE(aligned(block, 8));
    EXPECT_GE(reinterpret_cast<uintptr_t>(block), buffer.address());
    EXPECT_LT(reinterpret_cast<uintptr_t>(block), buffer.address() + 8192);
    blocks.push_back(block);
  }
  // A 1000-byte request takes 1008 bytes with its header and rounding. Eight take 8064 of the
  // 8192, and the remaining 128 cannot hold a ninth.
  EXPECT_EQ(blocks.size(), 8u);
  EXPECT_TRUE(reported("igArenaMemoryPool(E116): Fixed size pool Fixed (index")) << allReports();
  EXPECT_FALSE(pool->checkHeap());
  for (void* block : blocks) pool->free(block);
  // 7000 bytes fit only if the eight freed blocks have merged back into one.
  void* large = pool->malloc(7000);
  EXPECT_NE(large, nullptr);
  pool->free(large);
  // The pool is done with the buffer before the buffer goes.
  pool->deactivate();
}

TEST_F(ArenaPool, RawMemoryTooSmallIsReported) {
  igAlignedBuffer buffer(64);
  auto* pool = makePool<Pool>("Tiny");
  pool->setRawMemoryForPool(buffer.data(), 16, false);
  pool->activate();
  // The first malloc has to set the arena up in the 16 bytes given, and it fails there.
  EXPECT_EQ(pool->malloc(1), nullptr);
  EXPECT_TRUE(reported("igArenaMemoryPool(E2): Raw memory pool size too small.  Must be bigger than 16 bytes."))
      << allReports();
}

TEST_F(ArenaPool, TrimGivesEveryArenaBlockBack) {
  Pool* pool = makeArena();
  std::vector<void*> blocks;
  for (int i = 0; i < 50; ++i) blocks.push_back(pool->malloc(5000 + i * 100));
  EXPECT_GT(pool->getDynamicSize(), 0u);
  for (void* block : blocks) pool->free(block);
  // Even the gentle trim returns everything here, because no block is in use and no pre-size is
  // set.
  pool->trim(false);
  EXPECT_EQ(pool->getArenaCount(), 0);
  EXPECT_EQ(pool->getDynamicSize(), 0u);
  // A pool that has been trimmed to nothing opens a new arena block on the next request.
  void* again = pool->malloc(10);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(pool->getArenaCount(), 1);
  pool->free(again);
}

TEST_F(ArenaPool, TrimKeepsThePreSizeUnlessAggressive) {
  Pool* pool = makeArena();
  pool->setMinimumIncrement(256 * 1024);
  void* block = pool->malloc(100);
  pool->free(block);
  ASSERT_EQ(pool->getArenaCount(), 1);
  ASSERT_EQ(pool->getDynamicSize(), 256u * 1024u);
  // Written to the fields directly, because `setPreSize` would take memory itself. The pool then
  // holds 256 KiB and regards 64 KiB of it as its pre-size.
  pool->_preSize = 64 * 1024;
  pool->_poolPreSized = 1;
  pool->trim(false);
  EXPECT_EQ(pool->getDynamicSize(), 64u * 1024u);
  EXPECT_EQ(pool->getArenaCount(), 1);
  EXPECT_FALSE(pool->checkHeap());
  // The shortened arena must still serve requests from what is left of it.
  void* reused = pool->malloc(1000);
  EXPECT_NE(reused, nullptr);
  pool->free(reused);
  // The aggressive trim gives up the pre-size as well and clears the mark that it was taken.
  pool->trim(true);
  EXPECT_EQ(pool->getDynamicSize(), 0u);
  EXPECT_EQ(pool->getArenaCount(), 0);
  EXPECT_EQ(pool->_poolPreSized, 0);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, WalkSeesEveryBlockInAddressOrder) {
  Pool* pool = makeArena();
  void* a = pool->malloc(24);
  void* b = pool->malloc(500);
  void* c = pool->malloc(40);
  pool->free(b);
  struct Seen {
    void* block;
    unsigned int size;
    bool inUse;
  };
  std::vector<Seen> seen;
  // The callback captures nothing and receives the vector through the data pointer. It answers 0
  // each time, and the walk then goes through to the end.
  EXPECT_FALSE(pool->walkBlocks(
      [](void* block, unsigned int size, bool inUse, void* data) {
        static_cast<std::vector<Seen>*>(data)->push_back({block, size, inUse});
        return 0;
      },
      &seen));
  // At least `a`, the freed `b`, `c` and the free remainder of the arena. `b` appears on its own
  // because both its neighbours are in use.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].block, a);
  EXPECT_TRUE(seen[0].inUse);
  EXPECT_EQ(seen[0].size, 24u);
  EXPECT_FALSE(seen[1].inUse);
  EXPECT_EQ(seen[2].block, c);
  EXPECT_TRUE(seen[2].inUse);
  EXPECT_FALSE(seen.back().inUse);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1].block, seen[i].block);
  pool->free(a);
  pool->free(c);
}

TEST_F(ArenaPool, PrintsOutstandingAllocationsAndBlocks) {
  Pool* pool = makeArena();
  void* a = pool->malloc(24);
  void* b = pool->malloc(64);
  pool->free(b);
  ::testing::internal::CaptureStdout();
  pool->printOutstandingAllocations();
  pool->printBlocks();
  const std::string out = ::testing::internal::GetCapturedStdout();
  char line[80];
  // The pool prints addresses as eight hex digits, so the pointer is cut to 32 bits to build the
  // same text.
  std::snprintf(line, sizeof line, "    Outstanding allocation at 0x%08x size 24\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(a)));
  EXPECT_NE(out.find(line), std::string::npos) << out;
  std::snprintf(line, sizeof line, "    Alloc at 0x%08x size 24\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(a)));
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_NE(out.find("    2 blocks total,  1 allocated,  1 freed.\n\n"), std::string::npos) << out;
  pool->free(a);
}

TEST_F(ArenaPool, BlocksChangePoolWhenTheHeaderCanHoldTheIndex) {
  Pool* first = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "First");
  Pool* second = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Second");
  Pool* wide = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Wide");
  wide->setPoolIndex(300);
  EXPECT_TRUE(first->canChangeBlockPool(second));
  // Blocks of `first` have short headers with no room for index 300. The other way round works, as
  // the extended headers of `wide` can hold a small index.
  EXPECT_FALSE(first->canChangeBlockPool(wide));
  EXPECT_TRUE(wide->canChangeBlockPool(first));
  void* block = first->malloc(8);
  EXPECT_EQ(first->changeBlockPool(block, second), 0);
  EXPECT_EQ(first->getBlockPoolIndex(block), second->getPoolIndex());
  EXPECT_TRUE(second->contains(block));
  // The refused change answers 1, and the block stays with `second` until it is handed back for
  // the free.
  EXPECT_EQ(first->changeBlockPool(block, wide), 1);
  EXPECT_EQ(first->changeBlockPool(block, first), 0);
  first->free(block);
  EXPECT_EQ(first->getBlockPoolIndex(nullptr), -1);
}

TEST_F(ArenaPool, AssertOnMemoryOperationWarnsAndProceeds) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kAssertOnMemoryOperation, Pool::kWarningMessages);
  void* block = pool->malloc(8);
  EXPECT_NE(block, nullptr);
  EXPECT_TRUE(
      reported("igArenaMemoryPool(E110): Assert-on-memory-operation is in effect and an allocation was "
               "requested from pool Arena."));
  pool->free(block);
  EXPECT_TRUE(reported("and a deallocation was requested"));
}

TEST_F(ArenaPool, InactivePoolReportsAndStillServes) {
  // `makePool` leaves the pool inactive, unlike `makeArena`. The call is reported and still
  // served.
  auto* pool = makePool<Pool>("Sleeping");
  void* block = pool->malloc(8);
  EXPECT_NE(block, nullptr);
  EXPECT_TRUE(
      reported("A memory operation has been attempted on a pool (Sleeping) that has not had its activate "
               "function called."));
  pool->free(block);
}

TEST_F(ArenaPool, StatisticsCountUserSizesAndBlockLengths) {
  Pool* pool = makeArena();
  void* a = pool->malloc(10);
  void* b = pool->malloc(100);
  EXPECT_EQ(pool->_localNetAllocated, 110u);
  // A block is the request plus 4 header bytes, rounded up to 8: 10 becomes 16 and 100 becomes
  // 104.
  EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 16u + 104u);
  EXPECT_EQ(pool->_localAllocationCount, 2u);
  pool->free(a);
  // Frees are counted in user bytes, so this is 10 and not the block's 16.
  EXPECT_EQ(pool->_localFreed, 10u);
  EXPECT_EQ(pool->_localNetAllocationCount, 1u);
  ::testing::internal::CaptureStdout();
  pool->printStatistics(nullptr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("    Arena count:                          1\n    Arena count high:                     1\n"),
            std::string::npos)
      << out;
  pool->free(b);
}

TEST_F(ArenaPool, MemoryMapListsEachArenaBlock) {
  Pool* pool = makeArena();
  void* block = pool->malloc(100);
  igMemoryMap map(nullptr, 4);
  pool->addToMemoryMap(&map);
  ASSERT_EQ(map.getCount(), 1);
  char label[80];
  std::snprintf(label, sizeof label, "Pool 1 of 1 tot 0x%06x", pool->getPoolSize());
  EXPECT_STREQ(map.getEntry(0)->annotation, label);
  EXPECT_STREQ(map.getEntry(0)->poolName, "Arena");
  EXPECT_EQ(map.getEntry(0)->size, pool->getPoolSize());
  pool->free(block);
}

TEST_F(ArenaPool, AutoLockSerialisesThreads) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kAutoLock, Pool::kNotifications, Pool::kLightChecking);
  ASSERT_NE(pool->_allocationLock, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([pool, t] {
      std::vector<unsigned char*> blocks;
      for (int i = 0; i < 2000; ++i) {
        // Sizes run from 8 to 607 and differ from thread to thread, so the threads mix bins and
        // splits.
        auto* block = static_cast<unsigned char*>(pool->malloc(static_cast<unsigned int>(8 + (i * 37 + t) % 600)));
        if (block) block[0] = static_cast<unsigned char>(t);
        blocks.push_back(block);
        // Each thread keeps about 20 blocks live and frees the oldest first.
        if (blocks.size() > 20) {
          unsigned char* old = blocks.front();
          blocks.erase(blocks.begin());
          // Another thread's tag means that two threads were given the same memory. Returning
          // early leaves blocks unfreed, so the count checked after the joins is not 0.
          if (old && old[0] != t) return;
          pool->free(old);
        }
      }
      for (unsigned char* block : blocks) pool->free(block);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
  // Four threads with 2000 allocations each. An increment lost between threads would leave less.
  EXPECT_EQ(pool->_localAllocationCount, 8000u);
  EXPECT_FALSE(pool->checkHeap());
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

TEST_F(ArenaPool, AutoLockIsAnEngineLockThatHoldsOffOtherThreads) {
  Pool* pool = makeArena(Pool::kZeroMemory | Pool::kAutoLock);
  auto* lock = static_cast<igPSPSemaphore*>(pool->_allocationLock);
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->_isEngineLock);
  pool->lock();
  std::atomic<void*> block{nullptr};
  std::thread other([&] { block = pool->malloc(64); });
  // Gives the other thread time to reach the lock. If it starts late, `block` is still null and
  // the check holds, so a slow machine cannot make this fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(block.load(), nullptr) << "held off while the lock is held";
  pool->unlock();
  // The join guarantees that the malloc has finished before its result is read.
  other.join();
  EXPECT_NE(block.load(), nullptr);
  pool->free(block);
  EXPECT_FALSE(pool->checkHeap());
}

}  // namespace
}  // namespace Gap::Core::testing
