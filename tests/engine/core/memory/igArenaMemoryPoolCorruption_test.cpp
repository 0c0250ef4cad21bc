// Deliberate damage to an arena's blocks and bookkeeping, and the numbered
// messages that report it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using B = igArenaBlock;
using Pool = igArenaMemoryPool;

// The cases do byte arithmetic on headers and sentinels, so they work on the block's address as an
// integer.
uintptr_t address(void* block) { return reinterpret_cast<uintptr_t>(block); }

// One way of damaging a pool. The pool is made from `flags` and `checks`, `run` does the damage on
// it, and `expected` is looked up in the reports afterwards.
struct DamageCase {
  const char* name;
  int flags;
  Pool::HeapIntegrityCheckLevel checks;
  // Allocates, damages and provokes the report; answers the net block count
  // the pool should still hold afterwards.
  std::function<unsigned int(Pool*)> run;
  // Each entry is a fragment that has to appear in the reports. Messages carry addresses that
  // differ from run to run, so the texts stop before an address and resume after it.
  std::vector<std::string> expected;
};

class ArenaDamage : public igArenaTest, public ::testing::WithParamInterface<DamageCase> {};

// Runs one case on a fresh pool. Only the presence of the expected texts is checked, so further
// reports do not fail a case. The final count shows whether the pool released the damaged block or
// refused it.
TEST_P(ArenaDamage, IsReportedWithItsNumber) {
  const DamageCase& c = GetParam();
  Pool* pool = makeArena(c.flags, Pool::kNotifications, c.checks);
  const unsigned int remaining = c.run(pool);
  for (const std::string& text : c.expected) EXPECT_TRUE(reported(text)) << text << "\n" << allReports();
  EXPECT_EQ(pool->_localNetAllocationCount, remaining);
}

// Inside this namespace the plain name means sentinels plus zeroing, while `Pool::kSentinels` is
// the single flag.
const int kSentinels = Pool::kSentinels | Pool::kZeroMemory;
const int kPlain = Pool::kZeroMemory;

// A free block between two allocated ones, and the three blocks.
struct Sandwich {
  void* before;
  void* freed;
  void* after;
};
// The braced initialiser evaluates its three mallocs from left to right, so on a fresh pool the
// blocks follow each other in memory. With both neighbours in use the freed block cannot merge and
// keeps its own header, length and footer for the case to damage.
Sandwich sandwich(Pool* pool, unsigned int size = 200) {
  Sandwich s{pool->malloc(size), pool->malloc(size), pool->malloc(size)};
  pool->free(s.freed);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaDamage,
    ::testing::Values(
        DamageCase{
            "TailSentinelAtFree",
            kSentinels,
            Pool::kNoChecking,
            [](Pool* pool) {
              auto* block = static_cast<char*>(pool->malloc(20));
              // Index 20 is the first byte past the 20 requested, the lowest byte of the
              // little-endian tail sentinel. 'x' is 0x78, so 0xbbbbbbbf becomes 0xbbbbbb78, the
              // value quoted in the expected text.
              block[20] = 'x';
              pool->free(block);
              // A bad tail is reported but the block is still released, so nothing remains
              // counted.
              return 0u;
            },
            {"igArenaMemoryPool::free(E88): Bad tail sentinel.  Address 0x", "expected 0xbbbbbbbf, got 0xbbbbbb78"}},
        DamageCase{"HeadSentinelAtFree",
                   kSentinels,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(20);
                     // The head sentinel is the word directly before the user bytes. Without it
                     // the pool cannot trace the pointer back to a block, so the free is refused
                     // and the block stays counted as 1.
                     B::store(address(block) - 4, 0x12345678);
                     pool->free(block);
                     return 1u;
                   },
                   {"igArenaMemoryPool::free(E89): Bad head sentinel.  Address 0x",
                    "expected 0xaaaaaaaf, got 0x12345678", "igArenaMemoryPool::free(E90) - Invalid memory block 0x"}},
        DamageCase{"TailSentinelAtRealloc",
                   kSentinels,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     auto* block = static_cast<char*>(pool->malloc(20));
                     // This hits the second byte of the tail sentinel rather than the first. The
                     // resize to 4000 still goes through after the report, and the block it
                     // returns can be freed normally, giving 0.
                     block[21] = 'x';
                     void* moved = pool->realloc(block, 4000);
                     pool->free(moved);
                     return 0u;
                   },
                   {"igArenaMemoryPool::realloc(E92): Bad tail sentinel."}},
        DamageCase{"HeaderOfAnotherPoolAtRealloc",
                   kSentinels,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(20);
                     // No marker and a header that names no pool.
                     B::store(address(block) - 4, 0x7FE00000u);
                     // A refused realloc returns null and leaves the block allocated, hence 1. The
                     // 99 matches no possible count here, so a realloc that wrongly succeeds fails
                     // the comparison in the test body.
                     return pool->realloc(block, 40) == nullptr ? 1u : 99u;
                   },
                   {"igArenaMemoryPool::realloc(E109): Invalid memory block header.  Address 0x"}},
        DamageCase{"SentinelOffsetWithoutSentinels",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(40);
                     // Forges a sentinel block inside the user bytes of a real one. For the
                     // pointer at +20, the marker sits at +16 and the offset word at +12, the same
                     // places a sentinel pool uses. The offset 0x200000 is far too large for a
                     // 40-byte block, so the free is refused and the real block stays counted.
                     B::store(address(block) + 12, 0x200000);
                     B::store(address(block) + 16, Pool::kSentinelMarker);
                     pool->free(reinterpret_cast<char*>(block) + 20);
                     return 1u;
                   },
                   {"igArenaMemoryPool::free(E107): Bad head sentinel off.  Address 0x", "Offset 0x200000."}},
        DamageCase{"CorruptedThirdHeaderWord",
                   kPlain,
                   Pool::kLightChecking,
                   [](Pool* pool) {
                     // 70000 bytes is past what a short header can describe, so the block gets the
                     // extended form, the one with a third word to corrupt.
                     void* block = pool->malloc(70000);
                     const uintptr_t header = B::fromUser(address(block));
                     B::store(header + 8, B::third(header) | B::kThirdBadBit);
                     pool->free(block);  // left allocated
                     return 1u;
                   },
                   {"Invalid or corrupted block at", "(E10) Corrupted header"}},
        DamageCase{"FreedBlockFooter",
                   kPlain,
                   Pool::kLightChecking,
                   [](Pool* pool) {
                     Sandwich s = sandwich(pool);
                     const uintptr_t header = B::fromUser(address(s.freed));
                     // The last word of a free block repeats its length so that the block behind
                     // can find its start. 0x1234 is 4660, which cannot be the length of a block
                     // made for 200 bytes.
                     B::store(header + B::length(header) - 4, 0x1234);
                     // Both neighbours are kept rather than merged with it.
                     pool->free(s.before);
                     pool->free(s.after);
                     // Light checking notices the damage on both frees, so neither neighbour is
                     // given up and both remain counted.
                     return 2u;
                   },
                   {"(E15) Footer size doesn't match, possible corruption: 0x", "(E22) Corrupted free list."}},
        DamageCase{"FreedBlockLinks",
                   kPlain,
                   Pool::kLightChecking,
                   [](Pool* pool) {
                     Sandwich s = sandwich(pool);
                     // A write after free over the freed block's links.
                     std::memset(s.freed, 0x41, 8);
                     // The arena walk still holds; the free list shows the damage.
                     EXPECT_TRUE(pool->checkHeap());
                     // Merging with the freed block would mean following its overwritten links, so
                     // both frees are refused and the two neighbours stay counted.
                     pool->free(s.before);
                     pool->free(s.after);
                     return 2u;
                   },
                   {"(E18) Corrupted free list forward link.", "(E19) Corrupted free list back link."}},
        DamageCase{"BlockLengthBreaksTheWalk",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* a = pool->malloc(100);
                     void* b = pool->malloc(100);
                     const uintptr_t header = B::fromUser(address(a));
                     const uint32_t saved = B::first(header);
                     // Replaces bits 5 to 20 of the first header word and keeps the bits on either
                     // side. The walk steps from block to block by length, so a wrong length sends
                     // it to a place where no header lies.
                     B::store(header, (saved & ~(0xFFFFu << 5)) | (0x7000u << 5));
                     // `checkHeap` answers true when it finds damage and false for a sound heap.
                     EXPECT_TRUE(pool->checkHeap());
                     // The saved word has to be back before the frees, which rely on the same
                     // length to find the next block.
                     B::store(header, saved);
                     pool->free(a);
                     pool->free(b);
                     return 0u;
                   },
                   {"igArenaMemoryPool::checkHeap(E75): The block at 0x",
                    "at block index 0 chunk index 0 has an invalid "
                    "chunk size 0x"}},
        DamageCase{"NoCheckUntilAsked",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     Sandwich s = sandwich(pool);
                     const uintptr_t header = B::fromUser(address(s.freed));
                     B::store(header + B::length(header) - 4, 0x1234);
                     void* other = pool->malloc(3000);
                     pool->free(other);
                     // The footer is already wrong, yet a malloc and a free went by without a
                     // report: at this level only the explicit `checkHeap` below looks for it.
                     EXPECT_TRUE(igReportLog::entries().empty());
                     pool->checkHeap();
                     // The header was never touched, so the footer can be rebuilt from its length.
                     // After that both neighbours can be freed and merged, and the count reaches
                     // 0.
                     B::store(header + B::length(header) - 4, B::length(header));
                     pool->free(s.before);
                     pool->free(s.after);
                     return 0u;
                   },
                   {"(E15) Footer size doesn't match, possible corruption: 0x"}},
        DamageCase{"FastBinFlagLost",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* keep = pool->malloc(500);
                     // A block this small goes into a fast bin when freed instead of being merged
                     // at once. The 500-byte blocks around it keep it away from the rest of the
                     // arena.
                     void* small = pool->malloc(16);
                     void* guard = pool->malloc(500);
                     pool->free(small);
                     // The flag says that some fast bin holds a block. Clearing it while `small`
                     // sits in one makes the control structure contradict itself; it is set again
                     // before the remaining frees.
                     pool->_arenaState->fastBinLimit &= ~igArenaState::kFastBlocks;
                     pool->checkHeap();
                     pool->_arenaState->fastBinLimit |= igArenaState::kFastBlocks;
                     pool->free(keep);
                     pool->free(guard);
                     return 0u;
                   },
                   {"(E42) Corrupted control structure - expected some fast chunks."}},
        DamageCase{
            "FastBinLimit",
            kPlain,
            Pool::kNoChecking,
            [](Pool* pool) {
              void* block = pool->malloc(16);
              const uint32_t saved = pool->_arenaState->fastBinLimit;
              // The word holds the size limit and the flags together. The saved flags are carried
              // over, so the limit of 200 is the only thing wrong with it.
              pool->_arenaState->fastBinLimit = 200 | (saved & igArenaState::kFlagMask);
              pool->checkHeap();
              pool->_arenaState->fastBinLimit = saved;
              pool->free(block);
              return 0u;
            },
            {"igArenaMemoryPool(name Arena)(index ", "): (E39) Corrupted control structure - bad _maxFastBinSize."}},
        DamageCase{"BinBitmapBitLost",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     Sandwich s = sandwich(pool, 300);
                     void* other = pool->malloc(500);  // files the freed block into its bin
                     // A 300-byte request makes a 304-byte block. 304 >> 6 is 4 and 4 & 3 is 0, so
                     // the bin is 32, which is bit 0 of the second word of the bitmap.
                     const int bin = 32 + ((304 >> 6) & 3);
                     // A clear bit claims that the bin is empty while the freed block is still
                     // linked in it.
                     pool->_arenaState->binMap[bin >> 5] &= ~(1u << (bin & 31));
                     pool->checkHeap();
                     pool->_arenaState->binMap[bin >> 5] |= 1u << (bin & 31);
                     pool->free(other);
                     pool->free(s.before);
                     pool->free(s.after);
                     return 0u;
                   },
                   {"(E44) Corrupted control structure - bin should have been empty."}},
        DamageCase{"BlockListStorageLost",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(16);
                     const int32_t saved = pool->_arenaState->blockListCapacity;
                     // Two different faults are staged: capacity 0 means there is no list at all
                     // (E69), and capacity 1 cannot hold even one pair of start and end (E70, and
                     // E76 from `trim`).
                     pool->_arenaState->blockListCapacity = 0;
                     EXPECT_TRUE(pool->checkHeap());
                     pool->_arenaState->blockListCapacity = 1;
                     EXPECT_TRUE(pool->checkHeap());
                     // With the list unusable, `trim` gives nothing back and answers 0.
                     EXPECT_EQ(pool->trim(true), 0);
                     pool->_arenaState->blockListCapacity = saved;
                     pool->free(block);
                     return 0u;
                   },
                   {"igArenaMemoryPool::checkHeap(E69): No arena block list.",
                    "igArenaMemoryPool::checkHeap(E70): Arena block list data corrupted.",
                    "igArenaMemoryPool::trim(E76): Arena block list data corrupted."}},
        DamageCase{"BlockListPairOutOfRange",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(16);
                     uint32_t* list = pool->_arenaState->blockList;
                     const uint32_t saved = list[0];
                     // The list holds a start and an end for each arena block. The start is
                     // damaged first and restored before the end is moved up by 1 MiB, so each
                     // check sees a single fault and E71 and E72 can be told apart.
                     list[0] = 0x100;
                     EXPECT_TRUE(pool->checkHeap());
                     list[0] = saved;
                     list[1] += 0x100000;
                     EXPECT_TRUE(pool->checkHeap());
                     list[1] -= 0x100000;
                     pool->free(block);
                     return 0u;
                   },
                   {"igArenaMemoryPool::checkHeap(E71): At index 0, block (0x100) is not in a valid range (0x",
                    "igArenaMemoryPool::checkHeap(E72): At index 0, block end (0x"}},
        DamageCase{"FirstBlockPreviousInUse",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(16);
                     const uintptr_t header = B::fromUser(address(block));
                     // Nothing lies in front of an arena's first block, so its previous-in-use bit
                     // has to stay set. The bit is restored before the free, which would otherwise
                     // look for a free block ahead of the arena.
                     B::store(header, B::first(header) & ~B::kPrevInUse);
                     EXPECT_TRUE(pool->checkHeap());
                     B::store(header, B::first(header) | B::kPrevInUse);
                     pool->free(block);
                     return 0u;
                   },
                   {"igArenaMemoryPool::checkHeap(E74): Arena (0x",
                    "corrupted.  First block should have had previous in "
                    "use bit set."}},
        DamageCase{"TopOfAnotherPoolBeforeGrowth",
                   kPlain,
                   Pool::kNoChecking,
                   [](Pool* pool) {
                     void* block = pool->malloc(16);
                     const uintptr_t top = pool->_arenaState->top;
                     const uint32_t saved = B::first(top);
                     // Flips bit 27 of the top block's first word. An exclusive or changes the
                     // word whatever index it held, so the case does not depend on the pool's
                     // number.
                     B::store(top, saved ^ (0x40u << 21));
                     void* large = pool->malloc(100000);  // the growth rewrites the top
                     pool->free(block);
                     pool->free(large);
                     return 0u;
                   },
                   {"igArenaMemoryPool(name Arena)(index ",
                    "):  igArenaSystemMalloc (E66) - Possibly corrupt memory block at: "}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

class ArenaOverlap : public igArenaTest, public ::testing::WithParamInterface<Pool::HeapIntegrityCheckLevel> {};

// Stages two list entries for the same memory and updates the list. The report must appear from
// moderate checking on and must be absent below it, which relies on the check levels being ordered
// by value.
TEST_P(ArenaOverlap, TwoMatchingArenaBlocksAreReportedFromModerateCheckingOn) {
  Pool* pool = makeArena(kPlain, Pool::kWarningMessages, GetParam());
  void* block = pool->malloc(16);
  uint32_t* list = pool->_arenaState->blockList;
  // A second pair over the same range.
  list[2] = list[0];
  list[3] = list[1];
  // The count is in words, not pairs, so two arena blocks make 4.
  pool->_arenaState->blockListCount = 4;
  // The address lies 4096 bytes before the end that both pairs share. As the pairs are identical,
  // an update that matches one matches the other too.
  pool->updateArenaBlockList(list[1] - 4096, -4096);
  EXPECT_EQ(reported("igArenaMemoryPool(E67): Block list is invalid."), GetParam() >= Pool::kModerateChecking)
      << allReports();
  // Drops the duplicate pair again, so that the free and the teardown see one arena block.
  pool->_arenaState->blockListCount = 2;
  pool->free(block);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaOverlap,
                         ::testing::Values(Pool::kNoChecking, Pool::kLightChecking, Pool::kModerateChecking,
                                           Pool::kHeavyChecking));

}  // namespace
}  // namespace Gap::Core::testing
