/*
 * Checks how an alias pool forwards allocations to a target pool while keeping its own statistics
 * and its claim on the blocks it handed out. A fixture builds arenas, block pools and aliases
 * inside a main memory context and takes them down afterwards. The target is either set directly
 * or named by a handle that is resolved through the current context. Which kind of pool stands
 * behind the alias decides where a block's owner is recorded, so several cases run over both an
 * arena and a block pool. Report texts go to a shared log that the misuse cases compare word for
 * word.
 */
#include "engine/core/memory/igAliasMemoryPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "tests/engine/core/memory/igMainMemoryContext.h"
#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igAlignedBuffer;
using testing::igMainMemoryContext;
using testing::igReportLog;
using testing::igScopedContext;

// The main context with separate built-in pools; arenas, block pools and
// aliases made here are ended with it.
class AliasMemoryPoolTest : public ::testing::Test {
 protected:
  AliasMemoryPoolTest() : _memory(igMemoryPoolContext::kSeparatePools) {}
  // Aliases go first, newest to oldest, because an alias may target an earlier alias and holds a
  // reference on its target. The buffers are members, so they are freed after this body has ended
  // the block pools that use them.
  ~AliasMemoryPoolTest() override {
    for (auto it = _aliases.rbegin(); it != _aliases.rend(); ++it) (*it)->release();
    for (igBlockMemoryPool* pool : _blockPools) {
      // Block pools are taken apart step by step, mirroring makeBlockPool. The explicit operator
      // delete call gives back storage without running a destructor, so userDestruct has to come
      // before it.
      pool->userDestruct();
      igMemoryPool::unregisterPool(pool);
      igMemoryPool::operator delete(pool);
    }
    for (igArenaMemoryPool* arena : _arenas) arena->release();
  }

  igArenaMemoryPool* makeArena(const char* name) {
    _arenas.push_back(_memory.makeArena(name));
    return _arenas.back();
  }
  // A pool that cannot record owners in its blocks.
  igBlockMemoryPool* makeBlockPool(const char* name, unsigned int size = 4096) {
    // The vector may move its elements when it grows, but the buffer behind the unique_ptr stays
    // at its address, so pools made earlier keep valid raw memory.
    _buffers.push_back(std::make_unique<igAlignedBuffer>(size));
    auto* pool = new (std::size_t{0}) igBlockMemoryPool();
    pool->resetToDefaults();
    pool->setName(name);
    igMemoryPool::registerPool(pool);
    pool->setRawMemoryForPool(_buffers.back()->data(), size, false);
    pool->activate();
    _blockPools.push_back(pool);
    return pool;
  }
  // The fixture releases the alias, so a test must not do so itself. With a null target the alias
  // is activated without one, which suits tests that set a handle or a target later.
  igAliasMemoryPool* makeAlias(const char* name, igMemoryPool* target) {
    igAliasMemoryPool* alias = igAliasMemoryPool::instantiateFromPool(_memory.bootstrap());
    alias->setName(name);
    if (target) alias->setAliasedMemoryPool(target);
    alias->activate();
    _aliases.push_back(alias);
    return alias;
  }
  // No pool is named here. The handle is looked up in whichever context is current when the alias
  // is used, so the same alias can reach different pools.
  igAliasMemoryPool* makeHandleAlias(const char* name, int handle) {
    igAliasMemoryPool* alias = makeAlias(name, nullptr);
    alias->setAliasedMemoryPoolHandle(handle);
    return alias;
  }
  igMemoryPoolContext* main() const { return _memory.context; }

  // Declared first and therefore destroyed last: the context must outlive the pools and buffers
  // held by the members below.
  igMainMemoryContext _memory;

 private:
  std::vector<std::unique_ptr<igAlignedBuffer>> _buffers;
  std::vector<igArenaMemoryPool*> _arenas;
  std::vector<igBlockMemoryPool*> _blockPools;
  std::vector<igAliasMemoryPool*> _aliases;
};

TEST_F(AliasMemoryPoolTest, DirectTargetCountsOnceGloballyAndOwnsItsBlocks) {
  igArenaMemoryPool* target = makeArena("Target");
  igAliasMemoryPool* alias = makeAlias("Alias", target);
  EXPECT_TRUE(alias->_isReassignable);
  EXPECT_EQ(alias->_poolRank, 8192);
  // One reference belongs to the arena's creator, the other to the alias.
  EXPECT_EQ(target->getRefCount(), 2);
  const unsigned int globalBefore = igMemoryPool::_globalStatistics.netAllocated;
  void* block = alias->malloc(32);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(alias->_localNetAllocated, 32u);
  EXPECT_EQ(target->_localNetAllocated, 32u);
  // Alias and target both count the 32 bytes, yet the global net grows by 32 and not 64, so a
  // forwarded allocation is booked globally once.
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocated - globalBefore, 32u);
  EXPECT_EQ(target->getBlockPoolIndex(block), alias->_poolIndex);  // the owner is written in the block
  EXPECT_TRUE(alias->contains(block));
  EXPECT_EQ(igFindPoolOfPointer(block), alias);
  EXPECT_EQ(alias->getSize(block), 32u);
  // igFree takes no pool and must find the owner from the pointer. The free count of 1 on the
  // alias shows that the call went through it rather than straight to the target.
  igFree(block);
  EXPECT_EQ(alias->_localNetAllocated, 0u);
  EXPECT_EQ(alias->_localFreeCount, 1u);
  EXPECT_EQ(target->_localNetAllocated, 0u);
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocated, globalBefore);
}

// With a block pool as target the alias is not reassignable, ranks at 16384 instead of 8192, and
// its ownership is kept outside the block. The dictionary lookup returns 0 when it finds an entry
// and 1 when it does not.
TEST_F(AliasMemoryPoolTest, OwnersGoToTheMemoryDictionaryWhenTheTargetCannotRecordThem) {
  igBlockMemoryPool* target = makeBlockPool("Blocks");
  igAliasMemoryPool* alias = makeAlias("Alias", target);
  EXPECT_FALSE(alias->_isReassignable);
  EXPECT_EQ(alias->_poolRank, 16384);
  void* block = alias->malloc(100);
  ASSERT_NE(block, nullptr);
  // The target also claims the address, so an address check alone cannot tell whose block it is;
  // the dictionary entry settles it.
  EXPECT_TRUE(target->contains(block));
  igMemoryPool* owner = nullptr;
  EXPECT_EQ(igLookUpMemoryDictionary(block, &owner), 0);
  EXPECT_EQ(owner, alias);
  EXPECT_TRUE(alias->contains(block));
  EXPECT_EQ(igFindPoolOfPointer(block), alias);
  // Freeing must remove the entry as well. A stale one would still name the alias as owner if the
  // target later handed out the same address.
  alias->free(block);
  EXPECT_FALSE(alias->contains(block));
  EXPECT_EQ(igLookUpMemoryDictionary(block, &owner), 1);
  EXPECT_EQ(target->getNetAllocated(), 0u);
}

TEST_F(AliasMemoryPoolTest, BlocksOfTheTargetItselfAreNotFreedThroughTheAlias) {
  igReportLog log;
  igBlockMemoryPool* target = makeBlockPool("Blocks");
  igAliasMemoryPool* alias = makeAlias("Alias", target);
  // Allocated directly from the target, so the alias has no record of it although the address lies
  // in its target's memory.
  void* foreign = target->malloc(64);
  alias->free(foreign);
  EXPECT_EQ(target->getSize(foreign), 64u);
  EXPECT_EQ(target->getNetAllocated(), 64u);
  // A refused realloc returns null and leaves the block with its owner: the target's net stays at
  // 64.
  EXPECT_EQ(alias->realloc(foreign, 128), nullptr);
  EXPECT_EQ(target->getNetAllocated(), 64u);
  char expectedFree[128];
  char expectedRealloc[128];
  // The expected texts are formatted at run time because they contain the block's address and the
  // alias's pool index.
  std::snprintf(expectedFree, sizeof expectedFree,
                "igAliasMemoryPool::free: Attempt to free user block 0x%p with the wrong pool (%d).", foreign,
                alias->_poolIndex);
  std::snprintf(expectedRealloc, sizeof expectedRealloc,
                "igAliasMemoryPool::realloc: Attempt to realloc user block 0x%p with the wrong pool (%d).", foreign,
                alias->_poolIndex);
  EXPECT_EQ(igReportLog::texts(), (std::vector<std::string>{expectedFree, expectedRealloc}));
  EXPECT_EQ(igReportLog::entries()[0].first, kError);
}

TEST_F(AliasMemoryPoolTest, FailedReallocKeepsTheOwnerRecordAndTheStatistics) {
  // Both ways of recording an owner must survive a failed realloc, so the same steps run over an
  // arena and then over a block pool.
  for (bool reassignable : {true, false}) {
    SCOPED_TRACE(reassignable);
    igMemoryPool* target = reassignable ? static_cast<igMemoryPool*>(makeArena("Target"))
                                        : static_cast<igMemoryPool*>(makeBlockPool("Blocks", 1024));
    igAliasMemoryPool* alias = makeAlias("Alias", target);
    auto* block = static_cast<char*>(alias->malloc(100));
    ASSERT_NE(block, nullptr);
    std::strcpy(block, "kept");
    EXPECT_EQ(alias->realloc(block, 0x08000000u), nullptr);  // more than the console has
    // In 32 bits, adding 1 to this size already gives 0, so rounding it up without a check would
    // turn a huge request into a tiny one.
    EXPECT_EQ(alias->realloc(block, 0xFFFFFFFFu), nullptr);  // too large, not a free request
    EXPECT_TRUE(alias->contains(block));
    // Neither half of a move may be booked when realloc fails: the net stays at 100 and no free is
    // counted.
    EXPECT_EQ(alias->_localNetAllocated, 100u);
    EXPECT_EQ(alias->_localFreeCount, 0u);
    EXPECT_STREQ(block, "kept");
    auto* grown = static_cast<char*>(alias->realloc(block, 200));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "kept");
    EXPECT_TRUE(alias->contains(grown));
    // The old 100 bytes come off as the new 200 go on, so the net is 200 and not 300.
    EXPECT_EQ(alias->_localNetAllocated, 200u);
    alias->free(grown);
    EXPECT_EQ(alias->_localNetAllocated, 0u);
  }
}

TEST_F(AliasMemoryPoolTest, CallocZeroesAndRefusesOverflowingCounts) {
  igAliasMemoryPool* alias = makeAlias("Alias", makeBlockPool("Blocks"));
  // Fills the target's whole buffer with a nonzero byte first, so the zeros found below must have
  // been written by calloc.
  std::memset(alias->getAliasedMemoryPool()->getRawMemory(), 0x5C, 4096);
  auto* block = static_cast<unsigned char*>(alias->calloc(6, 7));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(block[i], 0);
  // 0x10000 * 0x10001 is 0x100010000, which 32 bits cut to 0x10000. The product in the next call
  // is cut to 0, which would look like a harmless empty request.
  EXPECT_EQ(alias->calloc(0x10000, 0x10001), nullptr);
  EXPECT_EQ(alias->callocAligned(0x10000, 0x10000, 16), nullptr);
  // The 6 * 7 request is the single one counted; the refused calls leave the count alone.
  EXPECT_EQ(alias->_localAllocationCount, 1u);
}

TEST_F(AliasMemoryPoolTest, MaximumSizeRefusesSilently) {
  igReportLog log;
  igAliasMemoryPool* alias = makeAlias("Alias", makeBlockPool("Blocks"));
  alias->setMaxSize(128);
  void* block = alias->malloc(100);
  ASSERT_NE(block, nullptr);
  // 100 bytes are in use, so 29 more make 129, one over the limit of 128. The realloc below asks
  // for 200, which is over the limit by itself.
  EXPECT_EQ(alias->malloc(29), nullptr);
  EXPECT_EQ(alias->realloc(block, 200), nullptr);
  EXPECT_TRUE(alias->contains(block));
  EXPECT_TRUE(igReportLog::entries().empty());
}

TEST_F(AliasMemoryPoolTest, MisuseIsReportedButTheOperationGoesOn) {
  igReportLog log;
  // Built without makeAlias because it must stay inactive and without a target; it is not in the
  // fixture's list, so the test releases it.
  igAliasMemoryPool* idle = igAliasMemoryPool::instantiateFromPool(_memory.bootstrap());
  idle->setName("Idle");
  EXPECT_EQ(idle->malloc(8), nullptr);  // no target: nothing to forward to
  // Both checks report on the one call, the missing activation before the missing target.
  EXPECT_EQ(igReportLog::texts(),
            (std::vector<std::string>{
                "A memory operation has been attempted on a pool (Idle) that has not had its activate function "
                "called.",
                "A memory operation has been attempted on an alias pool (Idle) that has not had its target pool "
                "set."}));
  idle->release();

  // The log is shared, so the first part's reports are dropped to let the comparison below start
  // from an empty list.
  igReportLog::entries().clear();
  igAliasMemoryPool* alias = makeAlias("Alias", makeBlockPool("Blocks"));
  alias->_messageLevel = igMemoryPool::kWarningMessages;
  // The flag is added to those already set, so the pool's other options stay as they were.
  alias->setPoolOptionFlags(alias->_poolOptionFlags | igMemoryPool::kAssertOnMemoryOperation);
  void* block = alias->malloc(8);  // the base handler lets it go on
  ASSERT_NE(block, nullptr);
  alias->free(block);
  EXPECT_EQ(igReportLog::texts(),
            (std::vector<std::string>{
                "igArenaMemoryPool(E110): Assert-on-memory-operation is in effect and an allocation was requested "
                "on pool Alias.",
                "igArenaMemoryPool(E110): Assert-on-memory-operation is in effect and a deallocation was requested "
                "on pool Alias."}));
  EXPECT_EQ(igReportLog::entries()[0].first, kWarning);
}

TEST_F(AliasMemoryPoolTest, RawMemoryIsRefused) {
  igReportLog log;
  igAliasMemoryPool* alias = makeAlias("Alias", makeBlockPool("Blocks"));
  char raw[64];
  EXPECT_EQ(alias->setRawMemoryForPool(raw, sizeof raw, false), 1);
  EXPECT_EQ(alias->getRawMemory(), nullptr);
  alias->_messageLevel = igMemoryPool::kNoMessages;
  // The message level silences the report but not the refusal: two calls return 1, while the log
  // holds a single text.
  EXPECT_EQ(alias->setRawMemoryForPool(raw, sizeof raw, false), 1);
  EXPECT_EQ(igReportLog::texts(), (std::vector<std::string>{"setRawMemoryForPool not allowed on igAliasMemoryPool Alias."}));
}

TEST_F(AliasMemoryPoolTest, RanksFollowTheTarget) {
  igArenaMemoryPool* arena = makeArena("Target");
  igAliasMemoryPool* first = makeAlias("First", arena);
  // An alias over an alias ranks one above its target: 8192 + 1 = 8193.
  igAliasMemoryPool* second = makeAlias("Second", first);
  EXPECT_EQ(first->_poolRank, 8192);
  EXPECT_EQ(second->_poolRank, 8193);
  igAliasMemoryPool* overBlocks = makeAlias("OverBlocks", makeBlockPool("Blocks"));
  EXPECT_EQ(overBlocks->_poolRank, 16384);
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  // Neighbours may share a rank, so the list is checked for never descending rather than for
  // strictly rising.
  for (int i = 1; i < ranks->count; ++i) EXPECT_LE(ranks->data[i - 1]->_poolRank, ranks->data[i]->_poolRank);
}

TEST_F(AliasMemoryPoolTest, PrintStatisticsNamesTheAliasedPool) {
  igAliasMemoryPool* alias = makeAlias("Alias", nullptr);
  ::testing::internal::CaptureStdout();
  alias->printStatistics("Title");
  std::string printed = ::testing::internal::GetCapturedStdout();
  // rfind with position 0 can match at the start alone, so this tests the prefix and leaves the
  // figures after it free.
  EXPECT_EQ(printed.rfind("Title:\n    Aliased memory pool:                  (null)\n    Total allocated:", 0), 0u)
      << printed;
  alias->setAliasedMemoryPool(makeBlockPool("Blocks"));
  ::testing::internal::CaptureStdout();
  // A null title drops the title line, and the output begins with the pool's name.
  alias->printStatistics(nullptr);
  printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("    Aliased memory pool:                  Blocks\n", 0), 0u) << printed;
}

TEST_F(AliasMemoryPoolTest, MultipleBlocksAreRecordedAndGivenBack) {
  igBlockMemoryPool* target = makeBlockPool("Blocks");
  igAliasMemoryPool* alias = makeAlias("Alias", target);
  const unsigned int sizes[] = {16, 32, 48};
  void* out[3] = {};
  ASSERT_EQ(alias->mallocMultiple(3, sizes, out), 0);
  for (void* block : out) EXPECT_TRUE(alias->contains(block));
  alias->freeMultiple(3, out);
  for (void* block : out) EXPECT_FALSE(alias->contains(block));
  EXPECT_EQ(target->getNetAllocated(), 0u);
  // 16 bytes would fit but 8192 exceed the 4096-byte pool. The call fails as a whole, and the
  // target's net of 0 shows that no first block is left behind.
  const unsigned int tooLarge[] = {16, 8192};
  EXPECT_EQ(alias->mallocMultiple(2, tooLarge, out), 1);
  EXPECT_EQ(target->getNetAllocated(), 0u);
}

TEST_F(AliasMemoryPoolTest, AHandleFollowsTheCurrentContextThroughAChain) {
  igArenaMemoryPool* a = makeArena("A");
  igArenaMemoryPool* b = makeArena("B");
  main()->setMemoryPool(kIGMemoryPoolHandleUser0, a);
  igScopedContext level("Level");
  level->setMemoryPool(kIGMemoryPoolHandleUser0, b);
  igAliasMemoryPool* alias = makeHandleAlias("Alias", kIGMemoryPoolHandleUser0);
  alias->setAliasedMemoryPoolHandle(kIGMemoryPoolHandleUser0);  // the same handle: nothing changes

  void* fromA = alias->malloc(16);
  ASSERT_NE(fromA, nullptr);
  EXPECT_EQ(alias->getAliasedMemoryPool(), a);
  EXPECT_EQ(a->_localNetAllocated, 16u);

  // From here the handle means b, since the pushed level binds it differently from the main
  // context.
  ASSERT_EQ(igPushMemoryPoolContext(level), 0);
  void* fromB = alias->malloc(24);
  ASSERT_NE(fromB, nullptr);
  EXPECT_EQ(b->_localNetAllocated, 24u);
  // Using the handle in a second context adds another alias for that context's pool. It hangs off
  // the first one, which acts as master for both.
  igAliasMemoryPool* sibling = alias->_siblingLink;
  ASSERT_NE(sibling, nullptr);
  EXPECT_EQ(alias->_masterLink, alias);
  EXPECT_EQ(sibling->_masterLink, alias);
  EXPECT_EQ(sibling->_aliasedMemoryPool, b);
  EXPECT_STREQ(sibling->getName(), "Alias");
  EXPECT_EQ(sibling->_aliasedMemoryPoolHandle, kIGMemoryPoolHandleUser0);
  EXPECT_TRUE(sibling->_isActive);
  EXPECT_EQ(alias->getAliasedMemoryPool(), b);
  // 16 bytes from a and 24 from b make 40, whichever member of the chain is asked.
  EXPECT_EQ(alias->_localNetAllocated, 40u);  // the chain shares its statistics
  EXPECT_EQ(sibling->_localNetAllocated, 40u);
  EXPECT_EQ(b->getRefCount(), 2);  // the sibling's reference is not counted

  // The current context now resolves the handle to b, so looking at the current target alone would
  // not find this block.
  alias->free(fromA);  // found through the chain in the other context
  EXPECT_EQ(a->_localNetAllocated, 0u);
  EXPECT_EQ(igFindPoolOfPointer(fromB), sibling);
  igFree(fromB);
  EXPECT_EQ(b->_localNetAllocated, 0u);
  EXPECT_EQ(alias->_localNetAllocated, 0u);
  // One block was freed through the alias and one through the sibling by igFree; the shared count
  // shows both.
  EXPECT_EQ(alias->_localFreeCount, 2u);
  EXPECT_EQ(igPopMemoryPoolContext(), level.context);

  // Another handle drops the chain.
  const int siblingIndex = sibling->_poolIndex;
  alias->setAliasedMemoryPoolHandle(kIGMemoryPoolHandleUser1);
  EXPECT_EQ(alias->_siblingLink, nullptr);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(siblingIndex), nullptr);
  // Dropping the sibling leaves b's count at 2: its uncounted reference must not be released, or b
  // would lose one that belongs to someone else.
  EXPECT_EQ(b->getRefCount(), 2);
  // The main context outlives the test body, so its binding is dropped before the fixture releases
  // the arena.
  main()->releaseMemoryPool(kIGMemoryPoolHandleUser0);
}

TEST_F(AliasMemoryPoolTest, ASiblingLeavesWithItsTarget) {
  igBlockMemoryPool* a = makeBlockPool("A");
  igArenaMemoryPool* b = makeArena("B");
  main()->setMemoryPool(kIGMemoryPoolHandleUser2, a);
  igScopedContext level("Level");
  level->setMemoryPool(kIGMemoryPoolHandleUser2, b);
  igAliasMemoryPool* alias = makeHandleAlias("Alias", kIGMemoryPoolHandleUser2);
  // One allocation in each context builds the chain; without the second there would be no sibling
  // to remove.
  ASSERT_NE(alias->malloc(8), nullptr);
  igPushMemoryPoolContext(level);
  void* block = alias->malloc(8);
  igPopMemoryPoolContext();
  igFree(block);
  ASSERT_NE(alias->_siblingLink, nullptr);

  igCoreState::getInstance()->_running = true;  // pools hear of others leaving only once the Core runs
  igMemoryPool::unregisterPool(b);
  igCoreState::getInstance()->_running = false;
  EXPECT_EQ(alias->_siblingLink, nullptr);
  EXPECT_EQ(b->getRefCount(), 2);  // the arena, the level context
  // Registered again because the pool is still alive and the fixture has yet to release it.
  igMemoryPool::registerPool(b);

  igCoreState::getInstance()->_running = true;
  // Losing its own target does not remove the master; it stays usable as an object with a null
  // target, unlike a sibling, which leaves the chain.
  igMemoryPool::unregisterPool(a);  // the master's own target
  igCoreState::getInstance()->_running = false;
  EXPECT_EQ(alias->_aliasedMemoryPool, nullptr);
  // The fixture's teardown unregisters this pool itself, so it has to be back in the registry by
  // then.
  igMemoryPool::registerPool(a);
  main()->releaseMemoryPool(kIGMemoryPoolHandleUser2);
}

}  // namespace
}  // namespace Gap::Core
