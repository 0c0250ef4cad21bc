/*
 * Checks how a memory pool context maps its 76 numbered slots to pools: what the built-in slots
 * hold at start, how names turn into handles, and how slots retain and release pools. Later groups
 * cover the context stack, alias slots and trimming. The tests build a main context through a
 * scoped helper; many add a second context, which usually has to be pushed before lookups reach it
 * or pass on from it to the one below. Reference counts are the main evidence, because a slot
 * holds one reference on its pool. The stack, the main context and the core state are shared by
 * the process, so tests that push also pop, in balance.
 */
#include "engine/core/memory/igMemoryPoolContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igCoreState.h"
#include "tests/engine/core/memory/igMainMemoryContext.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core {
namespace {

using testing::igBuiltInPoolSizes;
using testing::igMainMemoryContext;
using testing::igScopedContext;

constexpr int kSeparatePools = igMemoryPoolContext::kSeparatePools;
constexpr int kAliasPools = igMemoryPoolContext::kAliasPools;
// The order matters: the names and pre-sizes in SeparatePoolsGiveFourArenasOfTheirOwn are matched
// to these handles by index.
constexpr int kBuiltInSeparate[] = {kIGMemoryPoolHandleSystem, kIGMemoryPoolHandleStatic, kIGMemoryPoolHandleMetaData,
                                    kIGMemoryPoolHandleString};

// Bootstrap is not in the list, so a loop that skips these handles still checks slot 0.
bool isBuiltInSeparate(int handle) {
  for (int h : kBuiltInSeparate)
    if (h == handle) return true;
  return false;
}

// ---------------------------------------------------------------- built-in pools

TEST(MemoryPoolContextBuiltIn, WithoutSeparatePoolsEverySlotSharesTheBootstrapPool) {
  igMainMemoryContext memory;
  igMemoryPoolContext* main = memory.context;
  igMemoryPool* bootstrap = memory.bootstrap();
  ASSERT_NE(bootstrap, nullptr);
  for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle)
    EXPECT_EQ(main->getMemoryPool(handle), bootstrap) << handle;
  // One reference for each of the 76 slots and nothing more, so the count falls by exactly one
  // whenever a slot lets go of the pool.
  EXPECT_EQ(bootstrap->getRefCount(), 76);
  EXPECT_STREQ(bootstrap->getName(), "Main.Bootstrap");
  // The pool itself carries the qualified name, while the context answers with the bare name of
  // the slot that holds it.
  EXPECT_STREQ(main->getPoolName(bootstrap), "Bootstrap");
  EXPECT_TRUE(bootstrap->_isActive);
  EXPECT_EQ(igMemoryPool::getPoolByIndex(0), bootstrap);

  const igCoreState* state = igCoreState::getInstance();
  EXPECT_EQ(state->_bootstrapPool, bootstrap);
  // The System slot shares the Bootstrap pool here, so both core pointers name one pool. With
  // separate pools the second follows the System slot instead.
  EXPECT_EQ(state->_systemPool, bootstrap);
  EXPECT_EQ(igMemoryPoolContext::getMainContext(), main);
  EXPECT_EQ(igMemoryPoolContext::getCurrent(), main);
  EXPECT_EQ(igMemoryPoolContext::getStackCount(), 1);
}

TEST(MemoryPoolContextBuiltIn, SeparatePoolsGiveFourArenasOfTheirOwn) {
  // The sizes go by position: Bootstrap, System, Static, MetaData, String. Here System gets 0x2000
  // and Static 0x9000, and the zeros leave the others without a pre-size; the flag still gives
  // MetaData and String pools of their own.
  igMainMemoryContext memory(kSeparatePools, {0, 0x2000, 0x9000, 0, 0});
  igMemoryPoolContext* main = memory.context;
  igMemoryPool* bootstrap = memory.bootstrap();
  const char* const names[] = {"Main.System", "Main.Static", "Main.MetaData", "Main.String"};
  const unsigned int preSizes[] = {0x2000, 0x9000, 0, 0};
  for (int i = 0; i < 4; ++i) {
    igMemoryPool* pool = main->getMemoryPool(kBuiltInSeparate[i]);
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool, bootstrap);
    EXPECT_STREQ(pool->getName(), names[i]);
    EXPECT_EQ(pool->getPreSize(), preSizes[i]);
    EXPECT_TRUE(pool->_isActive);
    EXPECT_EQ(igMemoryPool::getPoolByIndex(pool->getPoolIndex()), pool);
    // Compares with the pools of the earlier rounds, so after four rounds each pair of the four
    // has been found distinct.
    for (int j = 0; j < i; ++j) EXPECT_NE(pool, main->getMemoryPool(kBuiltInSeparate[j]));
  }
  for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle) {
    if (isBuiltInSeparate(handle)) continue;
    EXPECT_EQ(main->getMemoryPool(handle), bootstrap) << handle;
  }
  // Four of the 76 slots now hold their own arenas, which leaves 72 references on the Bootstrap
  // pool.
  EXPECT_EQ(bootstrap->getRefCount(), 72);
  EXPECT_EQ(igCoreState::getInstance()->_systemPool, main->getMemoryPool(kIGMemoryPoolHandleSystem));
}

// No flag is set, so the nonzero size in the fourth position is what makes MetaData separate. The
// size in the first position only pre-sizes the Bootstrap pool, and System and String, with size
// 0, go on sharing it.
TEST(MemoryPoolContextBuiltIn, ASizeAloneGivesThatSlotAnArena) {
  igMainMemoryContext memory(0, {0x11000, 0, 0, 0x57000, 0});
  igMemoryPoolContext* main = memory.context;
  EXPECT_EQ(memory.bootstrap()->getPreSize(), 0x11000u);
  igMemoryPool* metaData = main->getMemoryPool(kIGMemoryPoolHandleMetaData);
  EXPECT_NE(metaData, memory.bootstrap());
  EXPECT_EQ(metaData->getPreSize(), 0x57000u);
  EXPECT_EQ(main->getMemoryPool(kIGMemoryPoolHandleSystem), memory.bootstrap());
  EXPECT_EQ(main->getMemoryPool(kIGMemoryPoolHandleString), memory.bootstrap());
}

TEST(MemoryPoolContextBuiltIn, AliasFlagGivesAliasPoolsOfTheBootstrapPool) {
  igMainMemoryContext memory(kAliasPools);
  igMemoryPoolContext* main = memory.context;
  for (int handle : kBuiltInSeparate) {
    // The dynamic_cast yields null for a plain arena, so the assertion proves the kind of pool and
    // guards the calls below it.
    auto* alias = dynamic_cast<igAliasMemoryPool*>(main->getMemoryPool(handle));
    ASSERT_NE(alias, nullptr) << handle;
    EXPECT_EQ(alias->getAliasedMemoryPoolHandle(), kIGMemoryPoolHandleBootstrap);
    EXPECT_TRUE(alias->_isActive);
  }
  // An allocation through the alias lands in the Bootstrap pool's memory and
  // belongs to the alias.
  igMemoryPool* system = main->getMemoryPool(kIGMemoryPoolHandleSystem);
  void* block = system->malloc(40);
  ASSERT_NE(block, nullptr);
  // The two checks separate memory from ownership: the address lies in the Bootstrap arenas, yet
  // the lookup by pointer names the alias. That is why the block is freed through the alias.
  EXPECT_TRUE(static_cast<igArenaMemoryPool*>(memory.bootstrap())->containsInArenas(block));
  EXPECT_EQ(igGetPoolOfPointer(block), system);
  system->free(block);
}

// The inner scope destroys the main context before the checks run. The core state outlives it and
// can still be asked, but its pool pointers must be null by then, or they would dangle.
TEST(MemoryPoolContextBuiltIn, DestroyingEndsThePoolTablesAndTheCoreReferences) {
  {
    igMainMemoryContext memory(kSeparatePools);
    ASSERT_NE(igMemoryPool::getPoolTable(), nullptr);
  }
  EXPECT_EQ(igMemoryPool::getPoolTable(), nullptr);
  EXPECT_EQ(igMemoryPool::getRankList(), nullptr);
  EXPECT_EQ(igCoreState::getInstance()->_bootstrapPool, nullptr);
  EXPECT_EQ(igCoreState::getInstance()->_systemPool, nullptr);
  EXPECT_EQ(igMemoryPoolContext::getStackCount(), 0);
  EXPECT_EQ(igMemoryPoolContext::getMainContext(), nullptr);
}

// ---------------------------------------------------------------- names and handles

TEST(MemoryPoolContextNames, HandlesFromNames) {
  igMainMemoryContext memory;
  igMemoryPoolContext* main = memory.context;
  struct Case {
    const char* name;
    int handle;
  };
  // Either prefix, kIGMemoryPoolHandle or kIGMemoryPool, may stand before a slot name: both long
  // forms of User5 give 49, as the bare name does. Case counts, so user5 fails, and a prefix with
  // nothing after it names no slot. Null and the empty string give -1 as well.
  const Case cases[] = {
      {"kIGMemoryPoolHandleUser5", 49},
      {"kIGMemoryPoolUser5", 49},
      {"User5", 49},
      {"user5", -1},
      {"kIGMemoryPoolHandleDefault", 7},
      {"Bootstrap", 0},
      {"User31", 75},
      {"", -1},
      {nullptr, -1},
      {"kIGMemoryPoolHandle", -1},
      {"Nowhere", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(main->getHandleFromName(c.name), c.handle) << (c.name ? c.name : "(null)");
    EXPECT_EQ(igFindMemoryPoolHandle(c.name), c.handle) << (c.name ? c.name : "(null)");
  }
  // The bare built-in table takes exact slot names only.
  EXPECT_EQ(igGetMemoryPoolHandleFromName("Default"), 7);
  // Unlike the two lookups in the loop, this one strips no prefix, so the long form that gives 7
  // there gives -1 here.
  EXPECT_EQ(igGetMemoryPoolHandleFromName("kIGMemoryPoolHandleDefault"), -1);
  EXPECT_EQ(igGetMemoryPoolHandleFromName(""), -1);
}

// The two lookups differ after a rename. getHandleFromName still accepts the built-in name, so
// code written against the constant keeps working, while getHandleByName compares current slot
// names and no longer knows User5.
TEST(MemoryPoolContextNames, RenamedSlotIsFoundByBothNames) {
  igMainMemoryContext memory;
  igMemoryPoolContext* main = memory.context;
  main->setName(kIGMemoryPoolHandleUser5, "Sounds");
  EXPECT_EQ(main->getHandleFromName("Sounds"), 49);
  EXPECT_EQ(main->getHandleFromName("kIGMemoryPoolHandleUser5"), 49);
  EXPECT_EQ(main->getHandleByName("Sounds"), 49);
  EXPECT_EQ(main->getHandleByName("User5"), -1);
  EXPECT_STREQ(main->getName(49), "Sounds");
  EXPECT_STREQ(main->getQualifiedName(49), "Main.Sounds");
  // At most 31 characters are kept.
  main->setName(kIGMemoryPoolHandleUser5, "0123456789012345678901234567890123456789");
  EXPECT_STREQ(main->getName(49), "0123456789012345678901234567890");
}

TEST(MemoryPoolContextNames, HandlesOutsideTheSlotsAreRejected) {
  igMainMemoryContext memory;
  igMemoryPoolContext* main = memory.context;
  // The valid handles are 0 to 75, so 76 is the first one past the end. Getters answer null,
  // false, -1 or an empty string, and setters do nothing.
  for (int handle : {-1, 76, 1000}) {
    EXPECT_EQ(main->getMemoryPool(handle), nullptr);
    EXPECT_FALSE(main->hasMemoryPool(handle));
    EXPECT_EQ(main->getAlias(handle), -1);
    EXPECT_STREQ(main->getName(handle), "");
    EXPECT_STREQ(main->getQualifiedName(handle), "");
    main->setName(handle, "x");
    main->setAlias(handle, 7);
    main->setMemoryPool(handle, nullptr);
    main->releaseMemoryPool(handle);
  }
  // Still one reference per slot: none of the rejected calls released or replaced a pool in a
  // neighbouring slot.
  EXPECT_EQ(memory.bootstrap()->getRefCount(), 76);
}

TEST(MemoryPoolContextNames, PoolNamesAndQualifiedNames) {
  igMainMemoryContext memory(kSeparatePools);
  igMemoryPoolContext* main = memory.context;
  igMemoryPool* system = main->getMemoryPool(kIGMemoryPoolHandleSystem);
  EXPECT_STREQ(main->getPoolName(system), "System");
  EXPECT_STREQ(main->getQualifiedPoolName(system), "Main.System");
  EXPECT_EQ(main->getHandleOfPool(system), 1);
  EXPECT_EQ(main->getMemoryPoolByName("String"), main->getMemoryPool(kIGMemoryPoolHandleString));
  EXPECT_EQ(main->getMemoryPoolByName(""), nullptr);
  EXPECT_EQ(igGetMemoryPoolByName("Static"), main->getMemoryPool(kIGMemoryPoolHandleStatic));
  EXPECT_STREQ(igGetMemoryPoolName(kIGMemoryPoolHandleDefault), "Default");
  EXPECT_EQ(igGetMemoryPoolHandleByName("MetaData"), 4);

  // A pool no slot holds answers its own name.
  igArenaMemoryPool* stranger = memory.makeArena("Stranger");
  EXPECT_STREQ(main->getPoolName(stranger), "Stranger");
  EXPECT_STREQ(main->getQualifiedPoolName(stranger), "Stranger");
  EXPECT_EQ(main->getHandleOfPool(stranger), -1);
  EXPECT_STREQ(main->getPoolName(nullptr), "");
  // makeArena hands its caller one reference, and no slot ever took another, so this release is
  // the last one.
  stranger->release();
}

// ---------------------------------------------------------------- slots

TEST(MemoryPoolContextSlots, SetMemoryPoolRetainsNamesAndRaisesTheUserHandle) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  igArenaMemoryPool* pool = memory.makeArena();
  EXPECT_EQ(level->getNextUserHandle(), 44);

  level->setMemoryPool(kIGMemoryPoolHandleUser5, pool);
  EXPECT_EQ(pool->getRefCount(), 2);
  EXPECT_STREQ(pool->getName(), "Level.User5");
  // User5 is handle 49, so the next free user handle is 50.
  EXPECT_EQ(level->getNextUserHandle(), 50);
  // Storing the pool the slot holds changes nothing.
  level->setMemoryPool(kIGMemoryPoolHandleUser5, pool);
  EXPECT_EQ(pool->getRefCount(), 2);
  // A second slot, below the user handles, keeps the user handle as it is.
  level->setMemoryPool(kIGMemoryPoolHandleTemporary, pool);
  EXPECT_EQ(pool->getRefCount(), 3);
  EXPECT_EQ(level->getNextUserHandle(), 50);
  // A null pool empties the slot and raises nothing.
  level->setMemoryPool(kIGMemoryPoolHandleUser0 + 10, nullptr);
  EXPECT_EQ(level->getNextUserHandle(), 50);
  level->setMemoryPool(kIGMemoryPoolHandleUser5, nullptr);
  EXPECT_EQ(pool->getRefCount(), 2);
  EXPECT_FALSE(level->hasMemoryPool(kIGMemoryPoolHandleUser5));
  level->releaseMemoryPool(kIGMemoryPoolHandleTemporary);
  EXPECT_EQ(pool->getRefCount(), 1);
  EXPECT_TRUE(pool->_isActive);
  pool->release();
}

TEST(MemoryPoolContextSlots, ReleasingTheLastReferenceDeactivatesAndDestroysThePool) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  igMemoryPool* bootstrap = memory.bootstrap();
  // Taken before the arena is made, so that the last check can show that everything the arena took
  // from the Bootstrap pool has gone back.
  const unsigned int bootstrapBlocks = bootstrap->_localNetAllocationCount;
  igArenaMemoryPool* pool = memory.makeArena("Short");
  const int index = pool->getPoolIndex();
  level->setMemoryPool(kIGMemoryPoolHandleUser0, pool);
  // Gives up the test's own reference. The slot now holds the last one, so emptying the slot
  // destroys the pool, and the pointer must not be used after that.
  pool->release();
  ASSERT_EQ(pool->getRefCount(), 1);

  level->releaseMemoryPool(kIGMemoryPoolHandleUser0);
  EXPECT_FALSE(level->hasMemoryPool(kIGMemoryPoolHandleUser0));
  // The index was saved earlier because the pool can no longer be asked for it. Its entry in the
  // pool table must be empty again.
  EXPECT_EQ(igMemoryPool::getPoolByIndex(index), nullptr);
  EXPECT_EQ(bootstrap->_localNetAllocationCount, bootstrapBlocks);
}

TEST(MemoryPoolContextSlots, HandleListsEndAt76) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  igArenaMemoryPool* pool = memory.makeArena();
  // The end marker is 76, one past the last valid handle. The 23 behind it is there to show that
  // reading stops at the marker: three slots take the pool, which brings its count from 1 to 4.
  const int handles[] = {20, 21, 22, igMemoryPoolContext::kHandleListEnd, 23};
  level->setMemoryPools(handles, pool);
  EXPECT_EQ(pool->getRefCount(), 4);
  EXPECT_FALSE(level->hasMemoryPool(23));
  level->setAliases(handles, kIGMemoryPoolHandleDefault);
  // Setting an alias empties the slot first, so the three slot references are gone and the test's
  // own remains.
  EXPECT_EQ(pool->getRefCount(), 1);
  for (int handle : {20, 21, 22}) EXPECT_EQ(level->getAlias(handle), kIGMemoryPoolHandleDefault);
  EXPECT_EQ(level->getAlias(23), -1);
  EXPECT_EQ(level->getAliasByName("Level"), kIGMemoryPoolHandleDefault);
  EXPECT_EQ(level->getAliasByName("Nowhere"), -1);
  pool->release();
}

TEST(MemoryPoolContextSlots, ActivatingDeactivatingAndResettingAllPools) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  // Two arenas over fixed ranges (so that a reset empties them): one only the
  // context holds, one shared with this test.
  igArenaMemoryPool* own = memory.makeArena("Own", 4096);
  igArenaMemoryPool* shared = memory.makeArena("Shared", 4096);
  level->setMemoryPool(kIGMemoryPoolHandleUser0, own);
  // From here on the context holds the one reference to this arena, while the other arena has two.
  // The three operations below tell the arenas apart by that count.
  own->release();
  level->setMemoryPool(kIGMemoryPoolHandleUser1, shared);

  level->deactivateMemoryPools();
  // Only pools that nobody else holds are deactivated.
  EXPECT_FALSE(own->_isActive);
  EXPECT_TRUE(shared->_isActive);
  // Deactivating also clears the configured flag, and activating sets it again, so the flag
  // follows the last of the two calls.
  EXPECT_EQ(level->getFlags() & igMemoryPoolContext::kConfigured, 0);
  level->activateMemoryPools();
  EXPECT_TRUE(own->_isActive);
  EXPECT_NE(level->getFlags() & igMemoryPoolContext::kConfigured, 0);

  ASSERT_NE(own->malloc(100), nullptr);
  ASSERT_NE(shared->malloc(100), nullptr);
  // The reset drops the 100 bytes of the first arena without a free, so its block is gone. The
  // shared arena keeps its 100 bytes because another holder may still use them.
  level->resetMemoryPools();
  EXPECT_EQ(own->getNetAllocated(), 0u);
  EXPECT_EQ(shared->getNetAllocated(), 100u);
  shared->release();
}

// A context copies the main context's flags when it is made. resetSlotNames copies them again
// along with the default names, which is why the zero set in between does not last and slot 3 is
// called Static once more.
TEST(MemoryPoolContextSlots, NewContextsTakeTheMainFlags) {
  igMainMemoryContext memory(kSeparatePools);
  memory.context->setFlags(kSeparatePools | igMemoryPoolContext::kTrackEvents);
  igScopedContext level("Level");
  EXPECT_EQ(level->getFlags(), kSeparatePools | igMemoryPoolContext::kTrackEvents);
  level->setFlags(0);
  level->setName(3, "Renamed");
  level->resetSlotNames();
  EXPECT_EQ(level->getFlags(), kSeparatePools | igMemoryPoolContext::kTrackEvents);
  EXPECT_STREQ(level->getSlot(3).name, "Static");
}

// After shutdown the Bootstrap pool's count is 1: the other slots that shared it have been
// emptied, and slot 0 alone keeps it. The four separate arenas stay in their slots.
TEST(MemoryPoolContextSlots, ShutdownKeepsOnlyTheBuiltInPools) {
  igMainMemoryContext memory(kSeparatePools);
  igMemoryPoolContext* main = memory.context;
  void* recorded = igMalloc(16);
  ASSERT_EQ(igAddToMemoryDictionary(recorded, memory.bootstrap()), 0);
  ASSERT_NE(igGetMemoryDictionary(), nullptr);

  main->shutdown();
  EXPECT_EQ(igGetMemoryDictionary(), nullptr);
  EXPECT_TRUE(main->hasMemoryPool(kIGMemoryPoolHandleBootstrap));
  for (int handle : kBuiltInSeparate) EXPECT_TRUE(main->hasMemoryPool(handle)) << handle;
  for (int handle : {2, 6, 7, 75}) EXPECT_FALSE(main->hasMemoryPool(handle)) << handle;
  EXPECT_EQ(memory.bootstrap()->getRefCount(), 1);
  // The Default slot is empty by now, so the block goes back directly to the Bootstrap pool it
  // came from.
  memory.bootstrap()->free(recorded);
}

// ---------------------------------------------------------------- the context stack

TEST(MemoryPoolContextStack, PushPopAndLimits) {
  igMainMemoryContext memory;
  igScopedContext other("Other");
  EXPECT_EQ(igMemoryPoolContext::push(nullptr), 1);
  // The main context is the first entry.
  for (int i = 1; i < igMemoryPoolContext::kMaxStackDepth; ++i) EXPECT_EQ(igPushMemoryPoolContext(other), 0);
  // One reference from the scoped helper and seven from the stack. The refused push below must not
  // add one, or the count would be 2 after the seven pops.
  EXPECT_EQ(other->getRefCount(), 8);
  EXPECT_EQ(igPushMemoryPoolContext(other), 1);
  EXPECT_EQ(igMemoryPoolContext::getStackCount(), 8);
  EXPECT_EQ(igGetCurrentMemoryPoolContext(), other.context);
  for (int i = 1; i < igMemoryPoolContext::kMaxStackDepth; ++i) EXPECT_EQ(igPopMemoryPoolContext(), other.context);
  EXPECT_EQ(other->getRefCount(), 1);
  EXPECT_EQ(igGetCurrentMemoryPoolContext(), memory.context);
}

TEST(MemoryPoolContextStack, EmptyStackAnswersTheMainContext) {
  igMainMemoryContext memory;
  EXPECT_EQ(igPopMemoryPoolContext(), memory.context);
  // Popping an empty stack gives null and does no harm; the current context then falls back to the
  // main one.
  EXPECT_EQ(igPopMemoryPoolContext(), nullptr);
  EXPECT_EQ(igMemoryPoolContext::getCurrent(), memory.context);
  EXPECT_EQ(igGetDefaultMemoryPool(), memory.bootstrap());
  // Puts back the entry popped above, so the stack is again as the helper set it up.
  igMemoryPoolContext::push(memory.context);
}

TEST(MemoryPoolContextStack, EnclosingContexts) {
  igMainMemoryContext memory;
  igScopedContext a("A");
  igScopedContext b("B");
  igScopedContext loose("Loose");
  EXPECT_EQ(igMemoryPoolContext::getEnclosing(memory.context), nullptr);
  igMemoryPoolContext::push(a);
  igMemoryPoolContext::push(b);
  igMemoryPoolContext::push(a);
  // The stack is main, A, B, A. The topmost entry of a context counts, so A is enclosed by B; its
  // lower entry would have given main. B has A below it. The bottom entry and a context that is
  // not stacked have no enclosing one.
  EXPECT_EQ(igMemoryPoolContext::getEnclosing(a), b.context);
  EXPECT_EQ(igMemoryPoolContext::getEnclosing(b), a.context);
  EXPECT_EQ(igMemoryPoolContext::getEnclosing(memory.context), nullptr);
  EXPECT_EQ(igMemoryPoolContext::getEnclosing(loose), nullptr);
  for (int i = 0; i < 3; ++i) igMemoryPoolContext::pop();
}

TEST(MemoryPoolContextStack, StackedContextServesItsSlotsAndPassesTheRest) {
  igMainMemoryContext memory(kSeparatePools);
  igScopedContext level("Level");
  igArenaMemoryPool* pool = memory.makeArena();
  level->setMemoryPool(kIGMemoryPoolHandleDefault, pool);
  igMemoryPoolContext::push(level);
  EXPECT_EQ(igGetDefaultMemoryPool(), pool);
  EXPECT_EQ(igGetMemoryPool(kIGMemoryPoolHandleStatic), memory.context->getMemoryPool(kIGMemoryPoolHandleStatic));
  EXPECT_STREQ(level->getName(kIGMemoryPoolHandleStatic), "Static");
  // The qualifier comes from the context that really holds the slot. Level has no Static pool, so
  // the answer carries Main, while Default, which Level does hold, carries Level.
  EXPECT_STREQ(level->getQualifiedName(kIGMemoryPoolHandleStatic), "Main.Static");
  EXPECT_STREQ(level->getQualifiedName(kIGMemoryPoolHandleDefault), "Level.Default");
  // The search goes on into the enclosing context, where many slots hold this pool; the lowest
  // handle, 0, wins.
  EXPECT_EQ(level->getHandleOfPool(memory.bootstrap()), kIGMemoryPoolHandleBootstrap);
  igMemoryPoolContext::pop();
  EXPECT_EQ(igGetDefaultMemoryPool(), memory.bootstrap());
  pool->release();
}

// ---------------------------------------------------------------- aliases

TEST(MemoryPoolContextAliases, AliasResolvesInTheCurrentContext) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  igArenaMemoryPool* pool = memory.makeArena();
  level->setMemoryPool(kIGMemoryPoolHandleDefault, pool);
  level->setAlias(kIGMemoryPoolHandleStatistics, kIGMemoryPoolHandleDefault);
  // The alias target is looked up in the current context, so Level has to be on the stack for
  // Default to resolve to its own pool.
  igMemoryPoolContext::push(level);
  EXPECT_EQ(level->getMemoryPool(kIGMemoryPoolHandleStatistics), pool);
  // With aliases realised as pools, alias handles are not followed: the
  // enclosing context answers.
  level->setFlags(level->getFlags() | kAliasPools);
  EXPECT_EQ(level->getMemoryPool(kIGMemoryPoolHandleStatistics), memory.bootstrap());
  igMemoryPoolContext::pop();
  pool->release();
}

// A slot has either a pool or an alias. Setting the alias drops the slot's reference, which leaves
// the one from makeArena.
TEST(MemoryPoolContextAliases, SettingAnAliasReleasesThePool) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  igArenaMemoryPool* pool = memory.makeArena();
  level->setMemoryPool(kIGMemoryPoolHandleUser3, pool);
  level->setAlias(kIGMemoryPoolHandleUser3, kIGMemoryPoolHandleDefault);
  EXPECT_FALSE(level->hasMemoryPool(kIGMemoryPoolHandleUser3));
  EXPECT_EQ(pool->getRefCount(), 1);
  pool->release();
}

// The chain runs 30, 31, 32 and back to 30. The lookup must end with null, and it does not fall
// back to the main context, although its slots hold the Bootstrap pool.
TEST(MemoryPoolContextAliases, AliasCycleAnswersNull) {
  igMainMemoryContext memory;
  igScopedContext level("Level");
  level->setAlias(30, 31);
  level->setAlias(31, 32);
  level->setAlias(32, 30);
  igMemoryPoolContext::push(level);
  EXPECT_EQ(igGetMemoryPool(30), nullptr);
  EXPECT_EQ(igGetMemoryPool(31), nullptr);
  // The rest of the lookups still work afterwards.
  EXPECT_EQ(igGetMemoryPool(7), memory.bootstrap());
  igMemoryPoolContext::pop();
}

// With main, A, B, A on the stack, A leads to B and B back to A, so the main context is never
// reached. That is why even slot 7 and the Bootstrap pool, which main could answer for, give the
// not-found results.
TEST(MemoryPoolContextAliases, ContextStackedTwiceAroundAnotherDoesNotLoop) {
  igMainMemoryContext memory;
  igScopedContext a("A");
  igScopedContext b("B");
  igMemoryPoolContext::push(a);
  igMemoryPoolContext::push(b);
  igMemoryPoolContext::push(a);
  // A and B name each other as enclosing; lookups that neither answers end.
  EXPECT_EQ(a->getMemoryPool(7), nullptr);
  EXPECT_STREQ(a->getName(7), "");
  EXPECT_STREQ(a->getQualifiedName(7), "");
  EXPECT_EQ(a->getHandleByName("Nowhere"), -1);
  EXPECT_EQ(a->getMemoryPoolByName("Nowhere"), nullptr);
  EXPECT_EQ(a->getHandleOfPool(memory.bootstrap()), -1);
  for (int i = 0; i < 3; ++i) igMemoryPoolContext::pop();
}

// The main context exists here and is still not counted, so a count of 0 does not mean that there
// is no context.
TEST(MemoryPoolContextAliases, ContextCountWithoutTheListOfContexts) {
  igMainMemoryContext memory;
  EXPECT_EQ(igMemoryPoolContext::getContextCount(), 0);
  EXPECT_EQ(igMemoryPoolContext::getContextByIndex(0), nullptr);
}

// ---------------------------------------------------------------- trimming

// The object model trims a context before it copies, prints or walks it:
// trimming the running Core's main context keeps every pool with its live
// blocks and gives back only memory no block uses.
TEST(MemoryPoolContextDeathTest, TrimmingTheRunningMainContextKeepsItsPoolsAndTheirLiveBlocks) {
  testing::igRunInFreshCore([] {
    std::string findings;
    igMemoryPoolContext* main = igMemoryPoolContext::getMainContext();
    CHECK_THAT(main != nullptr);
    // The check above only notes a finding and goes on, so the null case has to leave here before
    // the pointer is used.
    if (!main) return findings;
    igMemoryPool* pools[igMemoryPoolContext::kSlotCount];
    // Reads the stored pointers directly, since a lookup by handle could follow an alias or an
    // enclosing context and hide a changed slot.
    for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle) pools[handle] = main->getSlot(handle).pool;
    igMemoryPool* pool = igGetDefaultMemoryPool();
    auto* live = static_cast<char*>(pool->malloc(64));
    std::strcpy(live, "live");
    // Grown well past its pre-size, then left with the one live block.
    void* spare[16];
    // Sixteen blocks of 256 KiB make 4 MiB. The loop variable is a reference so that the pointers
    // land in the array for the frees below.
    for (void*& block : spare) block = pool->malloc(256 * 1024);
    for (void* block : spare) pool->free(block);
    // Measured after the frees, so a smaller size later can only come from the trim.
    const unsigned int grown = pool->getDynamicSize();
    main->trimMemory();
    for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle)
      if (main->getSlot(handle).pool != pools[handle]) findings += "slot " + std::to_string(handle) + " changed\n";
    CHECK_THAT(pool->getDynamicSize() < grown);
    CHECK_THAT(std::strcmp(live, "live") == 0);
    CHECK_THAT(!pool->checkHeap());
    igFree(live);
    CHECK_THAT(igGetDefaultMemoryPool() == pool);
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core
