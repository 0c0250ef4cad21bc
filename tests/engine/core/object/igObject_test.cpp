/*
 * Tests the base object: its reference count, the two ways it is destroyed, its link to a memory
 * pool, and the traversal and class queries that must work without a meta object. A logging
 * subclass writes each hook call into one shared log, and the fixture supplies a test pool and a
 * core state whose running flag is off until a test turns it on. That flag decides whether the
 * last release takes the full destruction or the path without meta, and whether pool-aware
 * construction looks up its pool.
 */
#include "engine/core/object/igObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"
#include "tests/engine/core/object/igVTableSlot.h"
#include "engine/core/io/igPSPSemaphore.h"

namespace Gap::Core {
namespace {

using testing::igPoolTables;
using testing::igTestMemoryPool;

// The log outlives a single test, so the fixture clears it before each one.
std::vector<std::string>& hookLog() {
  static std::vector<std::string> log;
  return log;
}

// Records the hooks that destruction and traversal call.
class igLoggingObject : public igObject {
 public:
  igLoggingObject() = default;
  explicit igLoggingObject(PoolAware aware) : igObject(aware) {}
  igLoggingObject(const igLoggingObject& other) = default;

  // Places the object in memory from the pool and then records the pool's index by hand. The index
  // is kept in the object, so it can be set only after construction; release uses it to return the
  // memory.
  static igLoggingObject* createIn(igMemoryPool* pool) {
    void* memory = igMallocObjectMemory(sizeof(igLoggingObject), 0, pool);
    auto* object = new (memory) igLoggingObject();
    object->setMemPoolIndex(pool->getPoolIndex());
    return object;
  }
  // Sets no index here: the PoolAware constructor has to find the pool itself, which it does only
  // while the core is running.
  static igLoggingObject* createPoolAwareIn(igMemoryPool* pool) {
    return new (igMallocObjectMemory(sizeof(igLoggingObject), 0, pool)) igLoggingObject(PoolAware{});
  }

  void setFlag() { _header |= kFlagBit; }

  // The overrides only log and do not call the base versions, so the log shows the hooks in the
  // order in which they were reached.
  void destroyWithoutMeta() override { hookLog().push_back("destroyWithoutMeta"); }
  void userDestruct() override { hookLog().push_back("userDestruct"); }
  void userRelease() override { hookLog().push_back("userRelease"); }
  void userReset(bool fresh) override { hookLog().push_back(fresh ? "userReset(true)" : "userReset(false)"); }
  void trimMemory() override { hookLog().push_back("trimMemory"); }
};

class ObjectTest : public ::testing::Test {
 protected:
  // Turns the core off so that each test starts on the path without meta, and remembers the former
  // value because the core state can outlast the fixture.
  ObjectTest() {
    state_ = igCoreState::createInstance();
    wasRunning_ = state_->_running;
    state_->_running = false;
    pool_ = igTestMemoryPool::create(64 * 1024, "Objects");
    igMemoryPool::registerPool(pool_);
    pool_->activate();
    hookLog().clear();
  }
  // The pool is unregistered before it is destroyed, so the table does not keep a pointer to a
  // dead pool.
  ~ObjectTest() override {
    state_->_running = wasRunning_;
    igMemoryPool::unregisterPool(pool_);
    igTestMemoryPool::destroy(pool_);
  }

  // Declared first, so it is built before the constructor body registers pool_ and destroyed after
  // the destructor body has unregistered it.
  igPoolTables tables_;
  igCoreState* state_;
  bool wasRunning_;
  igTestMemoryPool* pool_;
};

// Pins the position of virtual methods in the table. igObject ends at slot 18 and the methods that
// igSemaphore adds start at 19, so a virtual method inserted in the base shifts every later
// number. An override such as igPSPSemaphore::wait keeps the slot of the method it replaces.
TEST(ObjectLayoutTest, OperationsSitInTheirTableSlots) {
  using testing::vtableSlotOf;
  EXPECT_EQ(vtableSlotOf(&igObject::destroyWithoutMeta), 0);
  EXPECT_EQ(vtableSlotOf(&igObject::userInitialize), 7);
  EXPECT_EQ(vtableSlotOf(&igObject::trimMemory), 14);
  EXPECT_EQ(vtableSlotOf(&igObject::createCopy), 17);
  EXPECT_EQ(vtableSlotOf(&igObject::getMeta), 18);
  EXPECT_EQ(vtableSlotOf(&igSemaphore::create), 19);
  EXPECT_EQ(vtableSlotOf(&igSemaphore::signal), 27);
  EXPECT_EQ(vtableSlotOf(&igSemaphore::waitWithoutCallbacks), 29);
  EXPECT_EQ(vtableSlotOf(&igPSPSemaphore::wait), 28);
}

// The count runs 1, 3, 1, 0, and no hook may be called before the last step.
TEST_F(ObjectTest, CountingUpAndDownDestroysOnlyAtZero) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_FALSE(object->getFlag());
  object->addRef();
  object->addRef();
  object->release();
  object->release();
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_TRUE(hookLog().empty());
  object->release();
  EXPECT_FALSE(hookLog().empty());
}

TEST_F(ObjectTest, ReleaseBeforeTheCoreRunsTakesThePathWithoutMeta) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  // Read after creation, so the release below must lower it by exactly one.
  const int64_t alive = igCoreState::_objectsAlive;
  object->release();
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"userRelease", "destroyWithoutMeta"}));
  // Compares the address alone; the object has already been freed.
  EXPECT_EQ(pool_->lastFreed, object);
  EXPECT_EQ(igCoreState::_objectsAlive, alive - 1);
}

TEST_F(ObjectTest, ReleaseWhileTheCoreRunsDestroysInOrderAndFreesTheBase) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  // Switched on after creation, so just the release sees a running core. The fixture's destructor
  // puts the old value back.
  state_->_running = true;
  object->release();
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"trimMemory", "userRelease", "userDestruct"}));
  EXPECT_EQ(pool_->lastFreed, object->getMemoryBase());
}

// Needs a process without a core state, which the fixture's tests create. The threadsafe style
// starts the test binary afresh for the child, and the child reports its result through the exit
// code: 0 if no state exists and no hook ran.
TEST(ObjectDeathTest, ReleaseWithoutCoreStateDoesNothing) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        igLoggingObject object;
        hookLog().clear();
        object.release();
        std::exit(igCoreState::getInstance() == nullptr && hookLog().empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// adopt takes over the creation count without adding one, so the pointer is the only owner.
// Assigning the same object goes 1, 2, 1; releasing first would reach 0 and destroy it.
TEST_F(ObjectTest, SmartPointerAssignsBeforeReleasing) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  {
    igSmartPointer<igLoggingObject> pointer;
    pointer.adopt(object);
    pointer = object;  // the object already held: never destroyed on the way
    EXPECT_EQ(object->getRefCount(), 1);
    EXPECT_TRUE(hookLog().empty());
    igSmartPointer<igLoggingObject> second(pointer);
    EXPECT_EQ(object->getRefCount(), 2);
    second = nullptr;
    EXPECT_EQ(object->getRefCount(), 1);
  }
  EXPECT_EQ(pool_->lastFreed, object);  // the adopted creation reference was the last
}

TEST_F(ObjectTest, SmartPointerOfADifferentObjectReleasesTheOldOne) {
  igLoggingObject* first = igLoggingObject::createIn(pool_);
  igLoggingObject* second = igLoggingObject::createIn(pool_);
  igSmartPointer<igLoggingObject> pointer;
  pointer.adopt(first);
  // Unlike adopt, assign adds a count, so second stands at 2. The only count of first was the
  // adopted one, so first is freed here.
  pointer.assign(second);
  EXPECT_EQ(pool_->lastFreed, first);
  EXPECT_EQ(second->getRefCount(), 2);
  // Returns the creation count and leaves the pointer as the only owner.
  second->release();
  EXPECT_EQ(pointer.get(), second);
}

TEST_F(ObjectTest, PoolIndicesAbove510AreFoundByAddress) {
  std::vector<igTestMemoryPool*> fillers;
  // Fills the table until it has 510 entries, pool_ among them, so the next two pools receive the
  // indices 510 and 511. The fillers have size 0 because they merely occupy places.
  while (igMemoryPool::getPoolTable()->count < 510) {
    fillers.push_back(igTestMemoryPool::create(0));
    igMemoryPool::registerPool(fillers.back());
  }
  igTestMemoryPool* at510 = igTestMemoryPool::create(1024, "At510");
  igTestMemoryPool* at511 = igTestMemoryPool::create(1024, "At511");
  igMemoryPool::registerPool(at510);
  igMemoryPool::registerPool(at511);
  at510->activate();
  at511->activate();
  ASSERT_EQ(at510->getPoolIndex(), 510);
  ASSERT_EQ(at511->getPoolIndex(), 511);

  state_->_running = true;  // pool-aware construction looks the pool up
  igLoggingObject* in510 = igLoggingObject::createPoolAwareIn(at510);
  igLoggingObject* in511 = igLoggingObject::createPoolAwareIn(at511);
  state_->_running = false;
  // Both objects must report their true index and pool, on either side of the limit.
  EXPECT_EQ(in510->getMemPoolIndex(), 510);
  EXPECT_EQ(in511->getMemPoolIndex(), 511);
  EXPECT_EQ(in510->getMemoryPool(), at510);
  EXPECT_EQ(in511->getMemoryPool(), at511);
  EXPECT_EQ(in510->getRefCount(), 1);

  for (igTestMemoryPool* pool : {at510, at511}) {
    igMemoryPool::unregisterPool(pool);
    igTestMemoryPool::destroy(pool);
  }
  for (igTestMemoryPool* pool : fillers) {
    igMemoryPool::unregisterPool(pool);
    igTestMemoryPool::destroy(pool);
  }
}

// The memory comes from a registered pool, but the fixture keeps the core off, so the lookup does
// not take place.
TEST_F(ObjectTest, PoolAwareConstructionBeforeTheCoreRunsKeepsIndexZero) {
  igLoggingObject* object = igLoggingObject::createPoolAwareIn(pool_);
  EXPECT_EQ(object->getMemPoolIndex(), 0);
}

// A copy is a new object with its own single count. It lives on the stack and not in the source's
// pool, so taking over the pool index would be wrong; the flag alone carries over.
TEST_F(ObjectTest, CopyConstructionTakesOnlyTheFlag) {
  igLoggingObject* source = igLoggingObject::createIn(pool_);
  source->addRef();
  source->addRef();
  // The unflagged round must come first, because setFlag only sets the bit and nothing here clears
  // it again.
  for (bool flagged : {false, true}) {
    if (flagged) source->setFlag();
    igLoggingObject copy(*source);
    EXPECT_EQ(copy.getRefCount(), 1);
    EXPECT_EQ(copy.getFlag(), flagged);
    EXPECT_EQ(copy.getMemPoolIndex(), 0);
  }
  EXPECT_EQ(source->getRefCount(), 3);
}

TEST_F(ObjectTest, PoolServicesUseTheObjectsPool) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  EXPECT_EQ(object->getMemoryBase(), object);
  EXPECT_EQ(object->getMemoryPool(), pool_);
  char* text = object->poolStrdup("abc");
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(igFindPoolOfPointer(text), pool_);
  void* block = object->poolCalloc(4, 8);
  // Four elements of 8 bytes make one block of 32.
  EXPECT_EQ(pool_->getSize(block), 32u);
  block = object->poolRealloc(block, 64);
  EXPECT_EQ(pool_->getSize(block), 64u);
  // Sampled after the realloc, so that a free made while resizing does not count. Freeing null
  // must not reach the pool at all.
  const int frees = pool_->freeCalls;
  object->poolFree(nullptr);
  EXPECT_EQ(pool_->freeCalls, frees);
  object->poolFree(block);
  EXPECT_EQ(pool_->lastFreed, block);
}

TEST_F(ObjectTest, ObjectMemoryComesFromThePoolOrWithoutPoolsTheCLibrary) {
  // The second argument reserves room in front of the object: 16 bytes plus 8 give a block of 24,
  // and the returned pointer lies 8 bytes past its start.
  auto* fromPool = static_cast<char*>(igMallocObjectMemory(16, 8, pool_));
  EXPECT_EQ(igFindPoolOfPointer(fromPool - 8), pool_);
  EXPECT_EQ(pool_->getSize(fromPool - 8), 24u);
  ASSERT_EQ(igGetMemoryPool(kIGMemoryPoolHandleBootstrap), nullptr);  // no pool context here
  // With no pool passed and no bootstrap pool present, the memory comes from the C library and
  // must go back through std::free.
  void* fromLibrary = igMallocObjectMemory(16, 0);
  EXPECT_NE(fromLibrary, nullptr);
  EXPECT_EQ(igFindPoolOfPointer(fromLibrary), nullptr);
  std::free(fromLibrary);
}

TEST_F(ObjectTest, DumpPrintsBracesOnlyWithDepth) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(object));
  // Without a meta object the type is printed as a placeholder, and the address is formatted with
  // %p in the same way as the dump does.
  const std::string line = std::string("  ") + address + " (type <uninitialized>)\n";
  ::testing::internal::CaptureStdout();
  object->dump(0, "  ");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), line);
  EXPECT_TRUE(hookLog().empty());
  ::testing::internal::CaptureStdout();
  object->dump(1, "  ");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), line + "  {\n  }\n");
  // Depth 1 walks the fields even though there are none to print, and that walk calls trimMemory,
  // as in the traversal test below.
  EXPECT_EQ(hookLog(), std::vector<std::string>{"trimMemory"});
  EXPECT_EQ(pool_->freeCalls, 1);  // the indent buffer went back
}

// The traversal first offers the object itself, with a null field. An answer of 1 ends it there,
// before trimMemory; an answer of 0 lets it go on to the fields, of which this object has none.
TEST_F(ObjectTest, ForEachFieldStopsWhenTheObjectItselfAnswersOne) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  struct Visit {
    int calls = 0;
    int answer = 0;
  } visit;
  auto callback = [](igObject*, igMetaField* field, void* data) {
    auto* v = static_cast<Visit*>(data);
    ++v->calls;
    EXPECT_EQ(field, nullptr);
    return v->answer;
  };
  visit.answer = 1;
  object->forEachField(callback, &visit);
  EXPECT_EQ(visit.calls, 1);
  EXPECT_TRUE(hookLog().empty());
  visit.answer = 0;
  object->forEachField(callback, &visit);
  // The counter is not reset between the runs, so 2 means one call in each.
  EXPECT_EQ(visit.calls, 2);
  EXPECT_EQ(hookLog(), std::vector<std::string>{"trimMemory"});
}

// Before a meta object exists, the queries fall back to neutral answers: a placeholder name, 0 for
// the type test and null for a copy. resetFields has no fields to reset but still calls userReset
// with true.
TEST_F(ObjectTest, ClassQueriesWithoutAMetaObject) {
  igLoggingObject* object = igLoggingObject::createIn(pool_);
  EXPECT_STREQ(object->getClassName(), "<uninitialized>");
  EXPECT_EQ(object->isOfType(nullptr), 0);
  EXPECT_EQ(object->createCopy(1), nullptr);
  object->resetFields();
  EXPECT_EQ(hookLog(), std::vector<std::string>{"userReset(true)"});
}

}  // namespace
}  // namespace Gap::Core
