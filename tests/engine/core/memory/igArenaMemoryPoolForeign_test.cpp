// An arena asked about addresses it never handed out: C-library blocks and
// addresses next to unmapped memory get "not mine" without a read outside
// the pool's memory (the sanitizer build would catch one).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

using Pool = igArenaMemoryPool;

class ArenaForeign : public igArenaTest {};

// Two pages, the first unmapped: the address of the second page's start has
// nothing readable before it.
class GuardedPage {
 public:
  GuardedPage() {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    _size = 2 * page;
    _base = static_cast<char*>(mmap(nullptr, _size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (_base == MAP_FAILED) {
      _base = nullptr;
      return;
    }
    mprotect(_base, page, PROT_NONE);
    _after = _base + page;
  }
  ~GuardedPage() {
    if (_base) munmap(_base, _size);
  }
  char* after() const { return _after; }

 private:
  char* _base = nullptr;
  char* _after = nullptr;
  size_t _size = 0;
};

TEST_F(ArenaForeign, AddressesOutsideThePoolAreNotItsBlocks) {
  const int flagSets[] = {Pool::kZeroMemory, Pool::kZeroMemory | Pool::kSentinels};
  for (const int flags : flagSets) {
    SCOPED_TRACE(flags);
    Pool* pool = makeArena(flags);
    void* own = pool->malloc(24);
    ASSERT_NE(own, nullptr);
    auto library = std::make_unique<char[]>(16);
    GuardedPage guarded;
    ASSERT_NE(guarded.after(), nullptr);
    void* foreign[] = {library.get(), library.get() + 8, guarded.after(), guarded.after() + 4};
    for (void* address : foreign) {
      EXPECT_FALSE(pool->contains(address));
      EXPECT_EQ(pool->getBlockPoolIndex(address), -1);
    }
    EXPECT_EQ(igFindPoolOfPointer(library.get()), nullptr);
    EXPECT_TRUE(pool->contains(own));
    EXPECT_EQ(igFindPoolOfPointer(own), pool);
    pool->free(own);
  }
}

TEST_F(ArenaForeign, SeparateSystemBlocksStayKnownUntilFreed) {
  Pool* pool = makeArena(Pool::kZeroMemory);
  void* block = pool->mallocFromSystem(40);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(pool->contains(block));
  EXPECT_EQ(pool->getBlockPoolIndex(block), pool->getPoolIndex());
  EXPECT_EQ(igFindPoolOfPointer(block), pool);
  pool->free(block);
  EXPECT_EQ(pool->_localNetAllocationCount, 0u);
}

TEST_F(ArenaForeign, BlocksHandedToAnotherArenaBelongToIt) {
  Pool* first = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "First");
  Pool* second = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Second");
  void* arenaBlock = first->malloc(16);
  void* systemBlock = first->mallocFromSystem(16);
  for (void* block : {arenaBlock, systemBlock}) {
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(first->changeBlockPool(block, second), 0);
    EXPECT_TRUE(second->contains(block));
    EXPECT_FALSE(first->contains(block));
    EXPECT_EQ(second->getBlockPoolIndex(block), second->getPoolIndex());
    ASSERT_EQ(first->changeBlockPool(block, first), 0);
    first->free(block);
  }
  auto library = std::make_unique<char[]>(16);
  EXPECT_FALSE(second->contains(library.get()));
}

// The owner search asks each pool whether it holds an address; an arena
// refuses quickly from its own areas while no system block lives and no
// block has crossed arenas, and reads headers otherwise. Every regime finds
// each block's pool and none for memory no pool holds.
TEST_F(ArenaForeign, TheOwnerSearchFindsEachArenasBlocksInEveryRegime) {
  Pool* pools[] = {makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "First"),
                   makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Second"),
                   makeArena(Pool::kZeroMemory | Pool::kSentinels, Pool::kNotifications, Pool::kNoChecking, "Third")};
  void* blocks[3][2];
  for (int i = 0; i < 3; ++i) {
    blocks[i][0] = pools[i]->malloc(24);
    blocks[i][1] = pools[i]->malloc(3000);
    ASSERT_NE(blocks[i][0], nullptr);
    ASSERT_NE(blocks[i][1], nullptr);
  }
  auto library = std::make_unique<char[]>(16);
  const auto expectOwners = [&](const char* regime) {
    SCOPED_TRACE(regime);
    for (int i = 0; i < 3; ++i) {
      for (void* block : blocks[i]) {
        EXPECT_EQ(igFindPoolOfPointer(block), pools[i]) << i;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(pools[j]->contains(block), i == j) << i << " " << j;
      }
    }
    EXPECT_EQ(igFindPoolOfPointer(library.get()), nullptr);
  };
  expectOwners("own areas only");
  void* system = pools[0]->mallocFromSystem(40);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(igFindPoolOfPointer(system), pools[0]);
  expectOwners("a system block lives");
  pools[0]->free(system);
  void* handed = pools[0]->malloc(16);
  ASSERT_EQ(pools[0]->changeBlockPool(handed, pools[1]), 0);
  EXPECT_EQ(igFindPoolOfPointer(handed), pools[1]);
  expectOwners("a block crossed arenas");
  ASSERT_EQ(pools[1]->changeBlockPool(handed, pools[0]), 0);
  pools[0]->free(handed);
  for (int i = 0; i < 3; ++i)
    for (void* block : blocks[i]) pools[i]->free(block);
}

// A block handed to another arena keeps its place in the memory of the arena
// that made it: freed or resized through its new owner, that place goes back
// into the bins of the arena that holds it (which counts the free), and no
// heap takes in the other's memory.
TEST_F(ArenaForeign, AHandedOverBlockGoesBackToTheArenaWhoseMemoryHoldsIt) {
  for (const bool resize : {false, true}) {
    SCOPED_TRACE(resize ? "resized" : "freed");
    Pool* first = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "First");
    Pool* second = makeArena(Pool::kZeroMemory, Pool::kNotifications, Pool::kNoChecking, "Second");
    void* before = first->malloc(40);
    auto* handed = static_cast<char*>(first->malloc(40));
    void* after = first->malloc(40);
    void* own = second->malloc(40);
    ASSERT_NE(handed, nullptr);
    ASSERT_NE(own, nullptr);
    std::strcpy(handed, "handed");
    ASSERT_EQ(first->changeBlockPool(handed, second), 0);
    // Free neighbours on both sides: a merge in the wrong heap would take them.
    first->free(before);
    first->free(after);
    if (resize) {
      auto* moved = static_cast<char*>(second->realloc(handed, 4000));
      ASSERT_NE(moved, nullptr);
      EXPECT_STREQ(moved, "handed");
      EXPECT_TRUE(second->containsInArenas(moved));
      EXPECT_TRUE(second->contains(moved));
      igFree(moved);
    } else {
      igFree(handed);
    }
    EXPECT_EQ(first->_localNetAllocationCount, 0u);
    EXPECT_FALSE(first->checkHeap()) << allReports();
    EXPECT_FALSE(second->checkHeap()) << allReports();
    // What the second arena hands out now lies in its own memory.
    void* fresh[6];
    for (void*& block : fresh) {
      block = second->malloc(40);
      EXPECT_TRUE(second->containsInArenas(block));
    }
    for (void* block : fresh) second->free(block);
    second->free(own);
    EXPECT_EQ(second->_localNetAllocationCount, 0u);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
