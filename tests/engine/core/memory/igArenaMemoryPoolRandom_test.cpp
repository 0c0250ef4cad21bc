// The arena at its heaviest check level against a model of what it should
// hold: random allocations, reallocations and frees of random sizes, every
// block's bytes written and verified, sizes and statistics compared, and not
// one report.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igSystemMemory.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Pool = igArenaMemoryPool;

// What the model knows about one live block: the size requested, the alignment its address must
// satisfy, and the seed from which its expected bytes are recomputed.
struct Live {
  unsigned int size;
  unsigned int alignment;
  uint8_t seed;
};

// 31 * 256 is a multiple of 256, so without the `i >> 8` term the pattern would repeat every 256
// bytes and data shifted by that much would go unnoticed. With seed 1, byte 0 is 1, byte 1 is 32
// and byte 256 is 2.
uint8_t patternByte(uint8_t seed, unsigned int i) { return static_cast<uint8_t>(seed + i * 31u + (i >> 8)); }

void writePattern(void* block, const Live& live) {
  auto* bytes = static_cast<uint8_t*>(block);
  for (unsigned int i = 0; i < live.size; ++i) bytes[i] = patternByte(live.seed, i);
}

// The first byte that differs from the pattern over `size` bytes, or -1.
long firstMismatch(const void* block, uint8_t seed, unsigned int size) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (unsigned int i = 0; i < size; ++i)
    if (bytes[i] != patternByte(seed, i)) return static_cast<long>(i);
  return -1;
}

struct RandomCase {
  const char* name;
  int flags;
  int poolIndex;  // -1: as registered
  // A fixed seed replays the same operations on every run, so a failing operation number can be
  // reproduced.
  unsigned int seed;
  // Pages taken from the system memory manager now and then, so that the
  // arena cannot always grow in place and opens new arena blocks.
  bool scatter = false;
};

class ArenaRandom : public igArenaTest, public ::testing::WithParamInterface<RandomCase> {
 protected:
  unsigned int randomSize() {
    // 70 in 100 sizes are 0 to 128, 25 are 0 to 3999, and 5 are 60000 to 139999, which falls on
    // both sides of the short header's limit.
    const unsigned int kind = _random() % 100;
    if (kind < 70) return _random() % 129;
    if (kind < 95) return _random() % 4000;
    return 60000 + _random() % 80000;
  }
  // Gives 16, 32, 64, 128 or 256.
  unsigned int randomAlignment() { return 16u << (_random() % 5); }

  std::mt19937 _random;
};

TEST_P(ArenaRandom, HeavyCheckedOperationsMatchTheModel) {
  const RandomCase c = GetParam();
  _random.seed(c.seed);
  Pool* pool = makeArena(c.flags | Pool::kAutoLock, Pool::kNotifications, Pool::kHeavyChecking);
  // The index has to be set before the first allocation, because it is written into each block's
  // header.
  if (c.poolIndex >= 0) pool->setPoolIndex(c.poolIndex);
  std::unordered_map<void*, Live> live;
  std::vector<void*> order;
  unsigned long long netBytes = 0;
  uint8_t nextSeed = 1;

  // The assertions in these lambdas leave only the lambda, not the test. The `HasFatalFailure`
  // check in the loop is what stops the run.
  const auto verify = [&](void* block) {
    const Live& l = live.at(block);
    ASSERT_EQ(pool->getSize(block), l.size);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % l.alignment, 0u);
    ASSERT_EQ(firstMismatch(block, l.seed, l.size), -1) << "block " << block << " size " << l.size;
  };
  const auto add = [&](void* block, unsigned int size, unsigned int alignment) {
    ASSERT_NE(block, nullptr) << "size " << size;
    // An address that is already live would mean the pool handed out the same memory twice.
    ASSERT_EQ(live.count(block), 0u);
    Live l{size, alignment, nextSeed++};
    live[block] = l;
    order.push_back(block);
    netBytes += size;
    writePattern(block, l);
  };
  // Takes the block out of the model and returns it for the caller to free. The last entry fills
  // the gap, so the order of the list means nothing.
  const auto remove = [&](size_t at) {
    void* block = order[at];
    order[at] = order.back();
    order.pop_back();
    netBytes -= live.at(block).size;
    live.erase(block);
    return block;
  };

  constexpr int kOperations = 2500;
  constexpr size_t kMostLive = 160;
  std::vector<uintptr_t> walls;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  for (int op = 0; op < kOperations; ++op) {
    // Takes a page every 40 operations, 63 in all. They are held until the pool has been trimmed,
    // so the arena keeps running into them.
    if (c.scatter && op % 40 == 0) walls.push_back(system->allocatePages(4096));
    const unsigned int choice = _random() % 100;
    const bool mustFree = live.size() >= kMostLive;
    // The shares are 35 frees, 20 reallocs, 20 mallocs, 15 aligned mallocs and 10 callocs in 100.
    // At 160 live blocks a free is forced, and with none live the first two fall through to a
    // malloc.
    if (!order.empty() && (mustFree || choice < 35)) {
      const size_t at = _random() % order.size();
      verify(order[at]);
      pool->free(remove(at));
    } else if (!order.empty() && choice < 55) {
      const size_t at = _random() % order.size();
      void* block = order[at];
      verify(block);
      const Live old = live.at(block);
      const unsigned int size = randomSize();
      const bool withAlignment = _random() % 4 == 0;
      const unsigned int alignment = withAlignment ? randomAlignment() : 8;
      void* moved = withAlignment ? pool->reallocAligned(block, size, alignment) : pool->realloc(block, size);
      ASSERT_NE(moved, nullptr);
      ASSERT_EQ(pool->getSize(moved), size);
      // Only the smaller of the two sizes is bound to survive. It is checked against the old seed
      // before `add` writes a new pattern over it.
      ASSERT_EQ(firstMismatch(moved, old.seed, size < old.size ? size : old.size), -1);
      remove(at);
      add(moved, size, alignment);
    } else if (choice < 75) {
      const unsigned int size = randomSize();
      add(pool->malloc(size), size, 8);
    } else if (choice < 90) {
      const unsigned int size = randomSize();
      const unsigned int alignment = randomAlignment();
      add(pool->mallocAligned(size, alignment), size, alignment);
    } else {
      const unsigned int count = 1 + _random() % 40;
      // A zero element size is included on purpose: the product is 0, and the pool must still
      // return a block.
      const unsigned int each = _random() % 64;
      auto* block = static_cast<uint8_t*>(pool->calloc(count, each));
      ASSERT_NE(block, nullptr);
      for (unsigned int i = 0; i < count * each; ++i) ASSERT_EQ(block[i], 0) << i;
      add(block, count * each, 8);
    }
    if (HasFatalFailure()) return;
    ASSERT_EQ(pool->_localNetAllocationCount, live.size()) << "operation " << op;
    ASSERT_EQ(pool->_localNetAllocated, netBytes) << "operation " << op;
    // Block lengths include the headers, yet their sum can never exceed what the arena has taken
    // from the system.
    ASSERT_LE(pool->_localNetAllocatedWithOverhead, pool->getDynamicSize());
    ASSERT_EQ(pool->_localAllocationCount - pool->_localFreeCount, live.size());
    if (op % 250 == 0) {
      ASSERT_FALSE(pool->checkHeap()) << "operation " << op;
    }
  }
  while (!order.empty()) {
    verify(order.back());
    pool->free(remove(order.size() - 1));
  }
  EXPECT_EQ(pool->_localNetAllocated, 0u);
  EXPECT_EQ(pool->_localNetAllocatedWithOverhead, 0u);
  EXPECT_FALSE(pool->checkHeap());
  if (c.scatter) {
    // Makes sure the scattered pages really forced the arena to open further blocks.
    EXPECT_GT(pool->getArenaCountHigh(), 1);
  }
  // The trim comes before the pages go back; the arena must then hold nothing.
  pool->trim(true);
  for (uintptr_t wall : walls) system->freePages(wall, 4096);
  EXPECT_EQ(pool->getArenaCount(), 0);
  EXPECT_EQ(pool->getDynamicSize(), 0u);
  EXPECT_TRUE(igReportLog::entries().empty()) << allReports();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ArenaRandom,
    ::testing::Values(RandomCase{"Zero", Pool::kZeroMemory, -1, 1}, RandomCase{"Fill", Pool::kFillMemory, -1, 2},
                      RandomCase{"Sentinels", Pool::kSentinels | Pool::kFillMemory, -1, 3},
                      RandomCase{"Contiguous", Pool::kContiguous, -1, 4},
                      RandomCase{"WideIndex", Pool::kZeroMemory, 300, 5},
                      RandomCase{"WideSentinels", Pool::kSentinels, 300, 6},
                      RandomCase{"Scattered", Pool::kZeroMemory, -1, 7, true},
                      RandomCase{"ScatteredFill", Pool::kFillMemory | Pool::kSentinels, -1, 8, true}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Gap::Core::testing
