// The front cache of freed blocks against a model of the live blocks: the same
// mixed sequence of allocations, frees, reallocations, trims and heap checks
// runs on an arena with the cache and one without, and both must keep every
// block's bytes, count the same statistics, walk the same blocks in use and
// report nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Pool = igArenaMemoryPool;

struct Live {
  unsigned int size;
  uint8_t seed;
};

uint8_t patternByte(uint8_t seed, unsigned int i) { return static_cast<uint8_t>(seed + i * 13u); }

struct CacheCase {
  const char* name;
  int flags;
  unsigned int seed;
};

// One arena and the blocks the model says it holds, by slot.
struct Side {
  Pool* pool;
  std::map<int, void*> blocks;
};

class ArenaCache : public igArenaTest, public ::testing::WithParamInterface<CacheCase> {
 protected:
  static void fill(void* block, const Live& live) {
    auto* bytes = static_cast<uint8_t*>(block);
    for (unsigned int i = 0; i < live.size; ++i) bytes[i] = patternByte(live.seed, i);
  }
  static bool intact(const void* block, const Live& live) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (unsigned int i = 0; i < live.size; ++i)
      if (bytes[i] != patternByte(live.seed, i)) return false;
    return true;
  }
  unsigned int randomSize() {
    const unsigned int kind = _random() % 100;
    if (kind < 75) return 1 + _random() % 200;
    if (kind < 95) return 200 + _random() % 1200;
    return 2000 + _random() % 20000;
  }

  // The blocks a walk finds in use, by user pointer, with their sizes.
  static std::map<uintptr_t, unsigned int> walkInUse(Pool* pool) {
    std::map<uintptr_t, unsigned int> found;
    pool->walkBlocks(
        [](void* block, unsigned int size, bool inUse, void* data) {
          if (inUse)
            (*static_cast<std::map<uintptr_t, unsigned int>*>(data))[reinterpret_cast<uintptr_t>(block)] = size;
          return 0;
        },
        &found);
    return found;
  }

  // Each side against the model: bytes, walk and the net with overhead
  // counted once per live block.
  void checkSide(const Side& side, const char* label) {
    std::map<uintptr_t, unsigned int> expected;
    unsigned int lengths = 0;
    for (const auto& [slot, block] : side.blocks) {
      const Live& live = _model.at(slot);
      EXPECT_TRUE(intact(block, live)) << label << " slot " << slot;
      EXPECT_EQ(side.pool->getSize(block), live.size) << label << " slot " << slot;
      const uintptr_t header = headerOf(block);
      expected[igArenaBlock::user(header)] = igArenaBlock::sizeField(header);
      lengths += igArenaBlock::length(header);
    }
    // Fast-bin blocks look in use to a walk, with or without the cache.
    std::map<uintptr_t, unsigned int> walked = walkInUse(side.pool);
    for (uint32_t head : side.pool->_arenaState->fastBins)
      for (uintptr_t block = head; block; block = igArenaBlock::forward(block)) walked.erase(igArenaBlock::user(block));
    EXPECT_EQ(walked, expected) << label;
    EXPECT_EQ(side.pool->_localNetAllocatedWithOverhead, lengths) << label;
  }

  void compareStatistics() {
    const Pool* a = _cached.pool;
    const Pool* b = _plain.pool;
    EXPECT_EQ(a->_localAllocated, b->_localAllocated);
    EXPECT_EQ(a->_localFreed, b->_localFreed);
    EXPECT_EQ(a->_localNetAllocated, b->_localNetAllocated);
    EXPECT_EQ(a->_localNetAllocatedHigh, b->_localNetAllocatedHigh);
    EXPECT_EQ(a->_localAllocationCount, b->_localAllocationCount);
    EXPECT_EQ(a->_localFreeCount, b->_localFreeCount);
    EXPECT_EQ(a->_localNetAllocationCount, b->_localNetAllocationCount);
    EXPECT_EQ(a->_localNetAllocationCountHigh, b->_localNetAllocationCountHigh);
    unsigned int net = 0;
    for (const auto& [slot, live] : _model) net += live.size;
    EXPECT_EQ(a->_localNetAllocated, net);
    EXPECT_EQ(a->_localNetAllocationCount, _model.size());
  }

  std::mt19937 _random;
  std::map<int, Live> _model;
  Side _cached{};
  Side _plain{};
};

TEST_P(ArenaCache, MatchesTheArenaWithoutIt) {
  const CacheCase& c = GetParam();
  _random.seed(c.seed);
  _cached.pool = makeArena(c.flags, igMemoryPool::kNotifications, igMemoryPool::kNoChecking, "Cached");
  _plain.pool = makeArena(c.flags, igMemoryPool::kNotifications, igMemoryPool::kNoChecking, "Plain");
  _cached.pool->setFreeCache(true);
  ASSERT_TRUE(_cached.pool->isFreeCacheOn());
  ASSERT_FALSE(_plain.pool->isFreeCacheOn());

  constexpr int kSlots = 300;
  for (int step = 0; step < 6000; ++step) {
    const unsigned int op = _random() % 1000;
    const int slot = static_cast<int>(_random() % kSlots);
    const bool held = _model.count(slot) != 0;
    if (op < 5) {
      const bool aggressive = _random() % 2;
      for (Side* side : {&_cached, &_plain}) side->pool->trim(aggressive);
    } else if (op < 10) {
      for (Side* side : {&_cached, &_plain}) EXPECT_FALSE(side->pool->checkHeap()) << "step " << step;
    } else if (held && op < 450) {
      for (Side* side : {&_cached, &_plain}) {
        side->pool->free(side->blocks[slot]);
        side->blocks.erase(slot);
      }
      _model.erase(slot);
    } else if (held && op < 600) {
      Live live{randomSize(), static_cast<uint8_t>(_random())};
      const unsigned int kept = std::min(live.size, _model[slot].size);
      for (Side* side : {&_cached, &_plain}) {
        void* moved = side->pool->realloc(side->blocks[slot], live.size);
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(intact(moved, Live{kept, _model[slot].seed})) << "step " << step;
        fill(moved, live);
        side->blocks[slot] = moved;
      }
      _model[slot] = live;
    } else if (!held) {
      const Live live{randomSize(), static_cast<uint8_t>(_random())};
      for (Side* side : {&_cached, &_plain}) {
        void* block = side->pool->malloc(live.size);
        ASSERT_NE(block, nullptr);
        fill(block, live);
        side->blocks[slot] = block;
      }
      _model[slot] = live;
    }
    if (step % 500 == 0 || op < 10) {
      checkSide(_cached, "cached");
      checkSide(_plain, "plain");
      compareStatistics();
    }
  }
  for (Side* side : {&_cached, &_plain}) {
    for (const auto& [slot, block] : side->blocks) side->pool->free(block);
    side->blocks.clear();
  }
  _model.clear();
  compareStatistics();
  for (Side* side : {&_cached, &_plain}) {
    EXPECT_FALSE(side->pool->checkHeap());
    EXPECT_TRUE(walkInUse(side->pool).empty());
    EXPECT_EQ(side->pool->_localNetAllocatedWithOverhead, 0u);
  }
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

INSTANTIATE_TEST_SUITE_P(Cases, ArenaCache,
                         ::testing::Values(CacheCase{"Game", Pool::kZeroMemory | Pool::kAutoLock, 1},
                                           CacheCase{"Unlocked", Pool::kZeroMemory, 2},
                                           CacheCase{"Filled", Pool::kFillMemory, 3},
                                           CacheCase{"Sentinels", Pool::kSentinels | Pool::kZeroMemory, 4}),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return info.param.name; });

using ArenaCacheEmptied = igArenaTest;

// A pool that empties on every release (one block made and freed over and
// over) keeps the freed block cached and hands it out again; one that
// empties with a class's depth of blocks cached merges them all back, and
// one that empties with fast blocks merges those. Either way the emptied
// pool walks with nothing in use and its heap checks sound.
TEST_F(ArenaCacheEmptied, KeepsAFewBlocksAndMergesMore) {
  Pool* pool = makeArena();
  pool->setFreeCache(true);
  const igArenaCache* cache = igArenaCacheOf(pool->_arenaState);
  const auto inUse = [pool] {
    int count = 0;
    pool->walkBlocks(
        [](void*, unsigned int, bool used, void* data) {
          if (used) ++*static_cast<int*>(data);
          return 0;
        },
        &count);
    return count;
  };
  void* first = pool->malloc(40);
  ASSERT_NE(first, nullptr);
  pool->free(first);
  for (int round = 0; round < 3; ++round) {
    void* block = pool->malloc(40);
    EXPECT_EQ(block, first) << "round " << round;
    pool->free(block);
    EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 0u);
    EXPECT_EQ(cache->held, 1u) << "round " << round;
    EXPECT_EQ(inUse(), 0) << "round " << round;
  }
  std::vector<void*> blocks;
  for (int i = 0; i <= igArenaCache::kDepth; ++i) blocks.push_back(pool->malloc(40 + 8 * i));
  for (void* block : blocks) pool->free(block);
  EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 0u);
  EXPECT_EQ(cache->held, 0u);
  EXPECT_EQ(inUse(), 0);
  // A block freed while the cache is off lies in a fast bin, where a walk
  // sees it in use: the pool emptying through the cache merges it.
  void* fast = pool->malloc(16);
  void* last = pool->malloc(40);
  pool->setFreeCache(false);
  pool->free(fast);
  pool->setFreeCache(true);
  EXPECT_EQ(inUse(), 2);
  pool->free(last);
  EXPECT_EQ(cache->held, 1u);
  EXPECT_EQ(inUse(), 0);
  EXPECT_FALSE(pool->checkHeap());
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

}  // namespace
}  // namespace Gap::Core::testing
