// The owner search through the table of the arenas' areas gives the answer of
// the walk over the whole rank list, also after pools come and go, grow into
// new arena blocks, are carved out of each other, deactivated or trimmed, and
// with fixed-size and block pools ranked above the arenas.
#include "engine/core/memory/igPoolOwnerTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Pool = igArenaMemoryPool;

class PoolOwnerTable : public igArenaTest {
 protected:
  // The answer by definition: the highest-ranked active pool that claims it.
  static igMemoryPool* walkRanks(void* address) {
    const igMemoryPoolList* ranks = igMemoryPool::getRankList();
    for (int i = ranks->count - 1; i >= 0; --i) {
      igMemoryPool* pool = ranks->data[i];
      if (pool && pool->_isActive && pool->contains(address)) return pool;
    }
    return nullptr;
  }

  // Every block, the bytes around it, and the edges of every arena block of
  // the given pools get the walk's answer; each block is found in its pool.
  void expectWalkAnswers(const std::vector<std::pair<void*, igMemoryPool*>>& blocks, const std::vector<Pool*>& arenas) {
    std::vector<void*> probes;
    for (const auto& [block, owner] : blocks) {
      SCOPED_TRACE(block);
      EXPECT_EQ(igFindPoolOfPointer(block), owner);
      auto* bytes = static_cast<char*>(block);
      for (int delta : {-16, -4, 4, 8, 64}) probes.push_back(bytes + delta);
    }
    for (Pool* arena : arenas) {
      const igArenaState* state = arena->_arenaState;
      for (int i = 0; state && i + 1 < state->blockListCount; ++i) {
        const uintptr_t edge = state->blockList[i];
        for (uintptr_t at : {edge - 4, edge, edge + 4, edge + 8, edge + 12})
          probes.push_back(reinterpret_cast<void*>(at));
      }
    }
    auto library = std::make_unique<char[]>(64);
    probes.push_back(library.get() + 16);
    probes.push_back(nullptr);
    for (void* probe : probes) {
      SCOPED_TRACE(probe);
      EXPECT_EQ(igFindPoolOfPointer(probe), walkRanks(probe));
    }
  }

  static bool tableDecides(void* address) {
    igMemoryPool* owner = nullptr;
    return igPoolOwnerTable::find(address, &owner);
  }
};

TEST_F(PoolOwnerTable, AnswersAsTheRankWalkWhilePoolsGrowComeAndGo) {
  Pool* first = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "First");
  Pool* second = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "Second");
  std::vector<std::pair<void*, igMemoryPool*>> blocks;
  // Each block is looked up at once, so that the table in use knows the
  // memory as it was before the block's growth: small blocks, then blocks
  // large enough to take new arena blocks.
  const auto take = [&](Pool* pool, unsigned int size) {
    void* block = pool->malloc(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(igFindPoolOfPointer(block), pool) << size;
    blocks.emplace_back(block, pool);
  };
  for (unsigned int size : {8u, 40u, 200u, 3000u, 300000u, 24u, 700000u}) {
    take(first, size);
    take(second, size);
  }
  EXPECT_TRUE(tableDecides(blocks.front().first));
  expectWalkAnswers(blocks, {first, second});

  // A pool carved out of the first one's memory ranks above it.
  Pool* carved = makePool<Pool>("Carved");
  ASSERT_EQ(carved->createFixedSizeArenaFromPool(0x4000, first), 0);
  carved->activate();
  take(carved, 100);
  take(carved, 16);
  expectWalkAnswers(blocks, {first, second, carved});

  // The second pool gives all its memory back; the first grows again,
  // possibly into the same addresses.
  for (auto it = blocks.begin(); it != blocks.end();) {
    if (it->second == second) {
      second->free(it->first);
      it = blocks.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_TRUE(second->trim(true));
  EXPECT_EQ(second->getArenaCount(), 0);
  for (unsigned int size : {300000u, 700000u, 64u}) take(first, size);
  Pool* third = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "Third");
  for (unsigned int size : {500000u, 32u}) take(third, size);
  expectWalkAnswers(blocks, {first, second, carved, third});

  // Deactivated, the carved pool's blocks belong to no pool: the pool that
  // lent the memory refuses them.
  std::vector<void*> carvedBlocks;
  for (auto it = blocks.begin(); it != blocks.end();) {
    if (it->second == carved) {
      carvedBlocks.push_back(it->first);
      it = blocks.erase(it);
    } else {
      ++it;
    }
  }
  carved->deactivate();
  for (void* block : carvedBlocks) {
    EXPECT_EQ(igFindPoolOfPointer(block), nullptr);
    EXPECT_EQ(walkRanks(block), nullptr);
  }
  for (const auto& entry : blocks) igFindPoolOfPointer(entry.first)->free(entry.first);
}

TEST_F(PoolOwnerTable, PoolsOfOtherKindsAreAskedInRankOrder) {
  // The Bootstrap pool of these tests is no arena: it claims its raw range
  // by its own rule, asked in its place among the arenas.
  Pool* arena = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "Arena");
  arena->_poolRank = 0x4000;
  igMemoryPool::sortPoolsByRank();
  void* inArena = arena->malloc(48);
  void* inBootstrap = _tables.bootstrap->malloc(48);
  ASSERT_NE(inArena, nullptr);
  ASSERT_NE(inBootstrap, nullptr);
  EXPECT_EQ(igFindPoolOfPointer(inArena), arena);
  EXPECT_EQ(igFindPoolOfPointer(inBootstrap), _tables.bootstrap);
  EXPECT_TRUE(tableDecides(inBootstrap));
  // Ranked below the Bootstrap pool, the arena is asked after it.
  arena->_poolRank = 0;
  igMemoryPool::sortPoolsByRank();
  EXPECT_EQ(igFindPoolOfPointer(inArena), arena);
  EXPECT_EQ(igFindPoolOfPointer(inBootstrap), _tables.bootstrap);
  _tables.bootstrap->free(inBootstrap);
  arena->free(inArena);
}

TEST_F(PoolOwnerTable, SeparateSystemBlocksAndMovedBlocksLeaveTheSearchToTheWalk) {
  Pool* first = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "First");
  Pool* second = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "Second");
  void* plain = first->malloc(32);
  void* system = first->mallocFromSystem(64);
  ASSERT_NE(system, nullptr);
  EXPECT_FALSE(tableDecides(plain));
  EXPECT_EQ(igFindPoolOfPointer(system), first);
  EXPECT_EQ(igFindPoolOfPointer(plain), first);
  // Nor do the arenas' short ways decide while a separate system block lives.
  unsigned int size = 0;
  EXPECT_FALSE(first->sizeIfOwn(plain, &size));
  first->free(system);
  EXPECT_TRUE(tableDecides(plain));
  // A block handed to another arena: from now on arenas may be asked about
  // blocks in each other's memory.
  ASSERT_EQ(first->changeBlockPool(plain, second), 0);
  EXPECT_FALSE(tableDecides(plain));
  EXPECT_EQ(igFindPoolOfPointer(plain), second);
  ASSERT_EQ(second->changeBlockPool(plain, first), 0);
  first->free(plain);
}

TEST_F(PoolOwnerTable, FixedSizeAndBlockPoolsRankedAboveAnArenaClaimOnlyTheirRanges) {
  // As the game's configuration has them: a fixed-size pool carved out of
  // an arena and a block pool over memory of its own, both ranked above it.
  Pool* arena = makeArena(Pool::kZeroMemory, Pool::kErrorMessages, Pool::kNoChecking, "Arena");
  void* carved = arena->malloc(256);
  ASSERT_NE(carved, nullptr);
  auto* fixed = makePool<igFixedSizeMemoryPool>("Fixed");
  fixed->setElementSize(16);
  ASSERT_EQ(fixed->setRawMemoryForPool(carved, 256, false), 0);
  fixed->activate();
  igAlignedBuffer video(1024);
  auto* block = makePool<igBlockMemoryPool>("Block");
  ASSERT_EQ(block->setRawMemoryForPool(video.data(), 1024, false), 0);
  block->activate();
  // The tests' Bootstrap pool, no arena, goes below them all (the game's is
  // an arena).
  _tables.bootstrap->_poolRank = 0;
  igMemoryPool::sortPoolsByRank();
  ASSERT_GT(fixed->_poolRankIndex, arena->_poolRankIndex);
  ASSERT_GT(block->_poolRankIndex, arena->_poolRankIndex);

  void* inArena = arena->malloc(48);
  void* element = fixed->malloc(8);
  void* inBlock = block->malloc(64);
  ASSERT_NE(inArena, nullptr);
  ASSERT_NE(element, nullptr);
  ASSERT_NE(inBlock, nullptr);
  for (void* address : {inArena, element, inBlock, carved}) EXPECT_TRUE(tableDecides(address)) << address;
  expectWalkAnswers({{inArena, arena}, {element, fixed}, {inBlock, block}}, {arena});
  // igFree's short way takes the arena's own block, never one in the range
  // of a pool ranked above it.
  EXPECT_TRUE(igPoolOwnerTable::outranksOtherKinds(arena, inArena));
  EXPECT_FALSE(igPoolOwnerTable::outranksOtherKinds(arena, element));
  EXPECT_FALSE(igPoolOwnerTable::outranksOtherKinds(arena, carved));
  // Nor any byte of those ranges, to their last.
  unsigned char* video0 = video.data();
  for (void* address : {static_cast<void*>(static_cast<char*>(carved) + 255), static_cast<void*>(video0),
                        static_cast<void*>(video0 + 1023)})
    EXPECT_FALSE(igPoolOwnerTable::outranksOtherKinds(arena, address)) << address;
  // igGetSize's short way, on the same terms: the arena's own block only.
  unsigned int size = 0;
  EXPECT_TRUE(arena->sizeIfOwn(inArena, &size));
  EXPECT_EQ(size, 48u);
  for (void* address : {element, carved, inBlock, static_cast<void*>(nullptr)})
    EXPECT_FALSE(arena->sizeIfOwn(address, &size)) << address;

  block->free(inBlock);
  fixed->free(element);
  fixed->deactivate();
  arena->free(carved);
  arena->free(inArena);
}

}  // namespace
}  // namespace Gap::Core::testing
