// The pool classes as reflected classes: their field tables, meta enums and
// proxies, and pools and contexts created through their classes while the
// Core runs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igFastStackMemoryPool.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igPageMemoryPool.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igSemaphore.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {
namespace {

using Names = std::vector<std::string>;

// The field names in the order in which the class registers them. The test compares the whole
// list, so adding, renaming or moving a field of the pool base class means changing this list as
// well.
const Names kPoolFields = {"_poolName",
                           "_poolIndex",
                           "_poolRank",
                           "_poolRankIndex",
                           "_isActive",
                           "_allocationLock",
                           "_elementSize",
                           "_alignment",
                           "_fixedSize",
                           "_dynamicSize",
                           "_maxSize",
                           "_preSize",
                           "_poolPreSized",
                           "_minimumIncrement",
                           "_rawMemory",
                           "_lowMemory",
                           "_highMemory",
                           "_isCorvaneMemory",
                           "_isOwnedMemory",
                           "_poolOptionFlags",
                           "_messageLevel",
                           "_heapIntegrityCheckLevel",
                           "_eventTracker",
                           "_localAllocated",
                           "_localFreed",
                           "_localNetAllocated",
                           "_localNetAllocatedHigh",
                           "_localAllocatedWithOverhead",
                           "_localFreedWithOverhead",
                           "_localNetAllocatedWithOverhead",
                           "_localNetAllocatedWithOverheadHigh",
                           "_localAllocationCount",
                           "_localFreeCount",
                           "_localNetAllocationCount",
                           "_localNetAllocationCountHigh",
                           "_updateStatistics",
                           "_updateGlobalStatistics",
                           "_delayedFreeList"};

// Lists the names of the fields from index first onwards. Inherited fields come first in a class,
// so passing the field count of the parent leaves just the fields that the class adds itself.
Names fieldNamesFrom(igMetaObject* meta, int first) {
  Names names;
  for (int i = first; i < meta->getMetaFieldCount(); ++i) names.push_back(meta->getMetaField(i)->getFieldName());
  return names;
}

// Runs each test with the object model started and with a pool of its own, home_, in which the
// tests create their objects. TearDown checks two balances: the allocations in home_ and the
// number of live objects.
class MemoryPoolRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: the class registration, the meta enums and the pools below all build on the
    // running object model.
    igStartObjectModel();
    // Classes and meta enums live on with the Core once made.
    igMemoryPoolContext::registerClass();
    // Calling the getters here makes the enums before the live objects are counted. Made later,
    // inside a test, they would look like leaked objects in TearDown.
    igMemoryPool::getPoolOptionFlagsMetaEnum();
    igMemoryPool::getMessageLevelMetaEnum();
    igMemoryPool::getHeapIntegrityCheckLevelMetaEnum();
    // So does the platform's semaphore class, which the first pool lock makes.
    igObject::releaseIfSet(igSemaphore::instantiateFromPool(igGetDefaultMemoryPool()));
    // The baseline is taken after the objects that stay and before home_ exists, so home_ itself
    // must be released before the count is compared again.
    alive_ = igCoreState::_objectsAlive;
    // New blocks of this pool are filled with 0xCD: what the creation does
    // not set shows.
    home_ = igArenaMemoryPool::instantiateFromPool(igGetDefaultMemoryPool());
    ASSERT_NE(home_, nullptr);
    home_->setName("Home");
    home_->setPoolOptionFlags(igMemoryPool::kFillMemory | igMemoryPool::kAutoLock);
    home_->activate();
  }
  void TearDown() override {
    // Read while home_ is still alive. A pool that a test forgot to release shows up here as a
    // remaining allocation.
    EXPECT_EQ(home_->_localNetAllocationCount, 0u) << "every pool gave its memory back";
    home_->deactivate();
    home_->release();
    EXPECT_EQ(igCoreState::_objectsAlive, alive_) << "live objects must balance";
  }

  // A pool of the class, created through it.
  igMemoryPool* create(igMetaObject* meta) {
    // Passing home_ places the new object there instead of in the pool its class names. The cast
    // holds only for classes derived from igMemoryPool, and the caller has to release the result.
    return static_cast<igMemoryPool*>(igMetaObject::createInstance(meta, home_));
  }

  int64_t alive_ = 0;
  igArenaMemoryPool* home_ = nullptr;
};

TEST_F(MemoryPoolRegistrationTest, ThePoolBaseClassIsAbstractAndDescribesEveryMember) {
  igMetaObject* meta = igMemoryPool::getClassMeta();
  EXPECT_STREQ(meta->getName(), "igMemoryPool");
  EXPECT_TRUE(meta->_abstractState);
  EXPECT_EQ(meta->_parent, igObject::_Meta);
  // Counting starts after the fields of igObject, so only those of the pool class itself are
  // compared.
  EXPECT_EQ(fieldNamesFrom(meta, igMetaObject::getObjectFieldCount()), kPoolFields);
  auto* messages = static_cast<igEnumMetaField*>(meta->getMetaFieldByName("_messageLevel"));
  auto* checking = static_cast<igEnumMetaField*>(meta->getMetaFieldByName("_heapIntegrityCheckLevel"));
  // Compares pointers: the field must refer to the very enum that the getter returns, not to an
  // equal one.
  EXPECT_EQ(messages->getMetaEnum(), igMemoryPool::getMessageLevelMetaEnum());
  EXPECT_EQ(checking->getMetaEnum(), igMemoryPool::getHeapIntegrityCheckLevelMetaEnum());
  EXPECT_EQ(meta->getMetaFieldByName("_poolName")->_size, 64);
}

TEST_F(MemoryPoolRegistrationTest, MetaEnumsNameTheOptionKeywords) {
  // One expectation on a meta enum: how to get it, its name, its number of entries, and one value
  // with the keyword it must translate to.
  struct Case {
    igMetaEnum* (*get)();
    const char* name;
    int count;
    int value;
    const char* text;
  };
  // The keyword can differ from the constant: kFillMemory is called "Fill", the same word that a
  // registry definition uses in its options.
  const Case cases[] = {
      {&igMemoryPool::getPoolOptionFlagsMetaEnum, "PoolOptionFlags", 14, igMemoryPool::kSentinels, "Sentinels"},
      {&igMemoryPool::getPoolOptionFlagsMetaEnum, "PoolOptionFlags", 14, igMemoryPool::kDelayFree, "DelayFree"},
      {&igMemoryPool::getPoolOptionFlagsMetaEnum, "PoolOptionFlags", 14, igMemoryPool::kFillMemory, "Fill"},
      {&igMemoryPool::getMessageLevelMetaEnum, "MessageLevel", 4, igMemoryPool::kNotifications, "Notifications"},
      {&igMemoryPool::getHeapIntegrityCheckLevelMetaEnum, "HeapIntegrityCheckLevel", 4,
       igMemoryPool::kModerateChecking, "ModerateChecking"},
  };
  for (const Case& c : cases) {
    igMetaEnum* metaEnum = c.get();
    ASSERT_NE(metaEnum, nullptr) << c.name;
    EXPECT_EQ(c.get(), metaEnum) << "made once";
    EXPECT_STREQ(metaEnum->_name.getString(), c.name);
    EXPECT_EQ(metaEnum->getCount(), c.count) << c.name;
    EXPECT_STREQ(metaEnum->getName(c.value).getString(), c.text);
  }
}

// What a test needs to know about one kind of pool, so that the same checks can run over all the
// rows of kKinds.
struct KindCase {
  const char* name;
  // A function and not the class itself, because kKinds is filled during static initialization,
  // before SetUp has started the object model.
  igMetaObject* (*meta)();
  // True for the kinds whose write proxy names the igMemoryPool class; the others are written
  // under their own class.
  bool writtenAsPlainPool;
  // Only the fields that the kind adds to those of igMemoryPool, in the order of registration. The
  // page pool adds none.
  Names ownFields;
  // Sets the new pool up, uses it once and takes it down.
  std::function<void(igMemoryPool*, igMemoryPool* target)> use;
};

// A raw range of the pool's own, for the kinds with fixed capacity.
alignas(64) unsigned char range[64 * 1024];

// Takes the pool through one full round: activate, allocate, write, free, deactivate. Anything a
// kind needs, such as its memory range, must be set before the call. An ASSERT that fails in here
// leaves only this function, and the calling test carries on.
void allocateOnce(igMemoryPool* pool) {
  pool->activate();
  ASSERT_TRUE(pool->_isActive);
  void* block = pool->malloc(24);
  ASSERT_NE(block, nullptr) << pool->getClassName();
  // Writes all 24 bytes, so the block must be real memory of the requested size and not just a
  // pointer that isn't null.
  std::memset(block, 0x11, 24);
  pool->free(block);
  pool->deactivate();
}

// Gives the pool the static range of 65536 bytes before allocateOnce activates it. The kinds share
// this one range, which works because each pool is released before the next one is created.
void overRange(igMemoryPool* pool, igMemoryPool*) {
  ASSERT_EQ(pool->setRawMemoryForPool(range, sizeof range, false), 0);
  allocateOnce(pool);
}

// The arena and page pools need no preparation. The alias needs a target, and the stack, fast
// stack, fixed size and block pools need a raw range.
const KindCase kKinds[] = {
    {"igArenaMemoryPool", &igArenaMemoryPool::getClassMeta, true, {"_arenaState", "_smallestChunkSize"},
     [](igMemoryPool* pool, igMemoryPool*) { allocateOnce(pool); }},
    {"igPageMemoryPool", &igPageMemoryPool::getClassMeta, true, {},
     [](igMemoryPool* pool, igMemoryPool*) { allocateOnce(pool); }},
    {"igAliasMemoryPool", &igAliasMemoryPool::getClassMeta, true,
     {"_aliasedMemoryPool", "_aliasedMemoryPoolHandle", "_isReassignable", "_masterLink", "_siblingLink"},
     [](igMemoryPool* pool, igMemoryPool* target) {
       // The target must be known before allocateOnce activates the alias and allocates through
       // it. The count that the alias takes on the target is checked once all the kinds have run.
       static_cast<igAliasMemoryPool*>(pool)->setAliasedMemoryPool(target);
       allocateOnce(pool);
     }},
    {"igStackMemoryPool", &igStackMemoryPool::getClassMeta, false, {"_stackPtr", "_nextInt"}, &overRange},
    {"igFastStackMemoryPool", &igFastStackMemoryPool::getClassMeta, false, {"_stackPtr"}, &overRange},
    {"igFixedSizeMemoryPool", &igFixedSizeMemoryPool::getClassMeta, false,
     {"_offset", "_numBits", "_bitArray", "_lastAlloced"},
     [](igMemoryPool* pool, igMemoryPool* target) {
       // The element size is set before the range is handed over. With 32 bytes per element, the
       // 24 bytes that allocateOnce asks for fit into one.
       pool->setElementSize(32);
       overRange(pool, target);
     }},
    {"igBlockMemoryPool", &igBlockMemoryPool::getClassMeta, false, {"_descriptors"}, &overRange},
};

TEST_F(MemoryPoolRegistrationTest, EveryKindIsAConcretePoolClassWithItsOwnFields) {
  igMetaObject* base = igMemoryPool::getClassMeta();
  for (const KindCase& c : kKinds) {
    igMetaObject* meta = c.meta();
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_STREQ(meta->getName(), c.name);
    EXPECT_TRUE(meta->isComplete()) << c.name;
    EXPECT_FALSE(meta->_abstractState) << c.name;
    EXPECT_EQ(meta->_parent, base) << c.name;
    // Inherited fields must be the same objects at the same index as in the base class, not copies
    // of them.
    for (int i = 0; i < base->getMetaFieldCount(); ++i)
      EXPECT_EQ(meta->getMetaField(i), base->getMetaField(i)) << c.name << " inherits " << i;
    EXPECT_EQ(fieldNamesFrom(meta, base->getMetaFieldCount()), c.ownFields) << c.name;
    // A class without a write proxy is written as itself.
    igMetaObject* writtenAs = meta->_writeProxy ? meta->_writeProxy() : meta;
    EXPECT_EQ(writtenAs, c.writtenAsPlainPool ? base : meta) << c.name;
  }
}

// The pool builder creates pools through their classes once the Core runs:
// the members take the registered defaults and the class hooks, and the
// pool works; its last release gives everything back.
TEST_F(MemoryPoolRegistrationTest, PoolsCreatedThroughTheirClassWorkAndGoBack) {
  // The target lives in the default pool, not in home_. The check that home_ is empty after each
  // kind would otherwise count the target as well.
  igArenaMemoryPool* target = igArenaMemoryPool::instantiateFromPool(igGetDefaultMemoryPool());
  ASSERT_NE(target, nullptr);
  target->setName("Target");
  target->activate();
  for (const KindCase& c : kKinds) {
    igMemoryPool* pool = create(c.meta());
    ASSERT_NE(pool, nullptr) << c.name;
    EXPECT_EQ(pool->getMeta(), c.meta());
    EXPECT_STREQ(pool->getName(), "") << c.name;
    EXPECT_EQ(igMemoryPool::getPoolByIndex(pool->getPoolIndex()), pool) << c.name << ": registered";
    EXPECT_FALSE(pool->_isActive) << c.name;
    EXPECT_EQ(pool->_allocationLock, nullptr) << c.name;
    // home_ fills new blocks with 0xCD, so a number that the creation left alone would show those
    // bytes instead of the 8, 0 or 0xFFFFFFFF expected here. These checks come before c.use, which
    // changes several of the members.
    EXPECT_EQ(pool->_alignment, 8u) << c.name;
    EXPECT_EQ(pool->_fixedSize, 0u) << c.name;
    EXPECT_EQ(pool->_maxSize, 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(pool->_rawMemory, nullptr) << c.name;
    EXPECT_EQ(pool->_messageLevel, igMemoryPool::kErrorMessages) << c.name;
    EXPECT_EQ(pool->_heapIntegrityCheckLevel, igMemoryPool::_defaultHeapIntegrityCheckLevel) << c.name;
    EXPECT_EQ(pool->_eventTracker, nullptr) << c.name;
    EXPECT_EQ(pool->_localAllocationCount, 0u) << c.name;
    EXPECT_EQ(pool->_localNetAllocatedWithOverheadHigh, 0u) << c.name;
    EXPECT_TRUE(pool->_updateStatistics) << c.name;
    EXPECT_EQ(pool->_delayedFreeList, nullptr) << c.name;
    pool->setName(c.name);
    c.use(pool, target);
    // Kept from before the release, since the pool can't be asked for its index afterwards. The
    // lookup by that index must then find nothing.
    const int index = pool->getPoolIndex();
    pool->release();
    EXPECT_EQ(igMemoryPool::getPoolByIndex(index), nullptr) << c.name << ": unregistered";
    // Checked in each round, so a block left behind is reported with the kind that left it.
    EXPECT_EQ(home_->_localNetAllocationCount, 0u) << c.name << ": its memory went back";
  }
  // One count remains, the one held by this test. The alias took another when it was given the
  // target and must have dropped it on its own release.
  EXPECT_EQ(target->getRefCount(), 1) << "the alias gave its count back";
  target->deactivate();
  target->release();
}

// igMemoryPool is abstract, yet creating it must work: the request is answered with an
// igArenaMemoryPool. The checks show that the result went through the arena's own hooks and isn't
// just a base object under another class.
TEST_F(MemoryPoolRegistrationTest, CreatingAPlainPoolCreatesAnArena) {
  igMemoryPool* pool = create(igMemoryPool::getClassMeta());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->getMeta(), igArenaMemoryPool::_Meta);
  auto* arena = static_cast<igArenaMemoryPool*>(pool);
  EXPECT_NE(arena->_arenaState, nullptr) << "made by its construction hook";
  EXPECT_EQ(arena->_smallestChunkSize, 16u);
  EXPECT_EQ(arena->_poolRank, 4096) << "the arena's reset hook";
  // Compared with the current class-wide default rather than with a number, so the test holds for
  // whatever default is set.
  EXPECT_EQ(arena->_poolOptionFlags, igMemoryPool::_defaultPoolOptionFlags);
  EXPECT_EQ(igFindPoolOfPointer(pool), home_) << "in the pool given";
  pool->release();
}

TEST_F(MemoryPoolRegistrationTest, PoolsBuiltBeforeTheCoreRanAnswerTheirClass) {
  // This pool belongs to the running system; the test only looks at it and must not release it.
  igMemoryPool* bootstrap = igGetMemoryPool(kIGMemoryPoolHandleBootstrap);
  EXPECT_EQ(bootstrap->getMeta(), igArenaMemoryPool::_Meta);
  EXPECT_STREQ(bootstrap->getClassName(), "igArenaMemoryPool");
}

TEST_F(MemoryPoolRegistrationTest, ContextsCreatedThroughTheirClassStartEmpty) {
  igMetaObject* meta = igMemoryPoolContext::getClassMeta();
  // The pool name of the class decides where createInstance puts an object when no pool is passed,
  // as happens below.
  EXPECT_STREQ(meta->getPoolName(), "Bootstrap");
  EXPECT_EQ(fieldNamesFrom(meta, igMetaObject::getObjectFieldCount()),
            (Names{"_name", "_nextUserHandle", "_memoryPoolContextFlags", "_memoryPoolContextInfo"}));
  EXPECT_TRUE(meta->getMetaFieldByName("_name")->_persistent);
  EXPECT_FALSE(meta->getMetaFieldByName("_nextUserHandle")->_persistent);

  auto* context = static_cast<igMemoryPoolContext*>(igMetaObject::createInstance(meta));
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(igFindPoolOfPointer(context), igGetMemoryPool(kIGMemoryPoolHandleBootstrap)) << "the class's pool";
  EXPECT_STREQ(context->getContextName(), "");
  EXPECT_EQ(context->getNextUserHandle(), igMemoryPoolContext::kFirstUserHandle);
  EXPECT_EQ(context->_memoryPoolContextInfo, nullptr);
  // Samples of the slots. An empty slot has no pool, an alias of -1 for "none", and the built-in
  // name of its handle.
  for (int handle : {0, 7, 75}) {
    EXPECT_EQ(context->getSlot(handle).pool, nullptr) << handle;
    EXPECT_EQ(context->getSlot(handle).alias, -1) << handle;
    EXPECT_STREQ(context->getSlot(handle).name, igMemoryPoolContext::getBuiltInName(handle)) << handle;
  }
  context->release();
}

}  // namespace
}  // namespace Gap::Core::testing
