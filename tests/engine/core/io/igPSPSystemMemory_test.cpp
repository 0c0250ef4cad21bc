#include "engine/core/io/igPSPSystemMemory.h"

#include <gtest/gtest.h>

#include "engine/core/io/igPSPPowerManager.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "platform/ge/edram.h"
#include "platform/memory/console_memory.h"
#include "platform/power/power.h"
#include "tests/engine/core/io/igPowerTestSupport.h"

namespace Gap::Core {
namespace {

uintptr_t currentBreak() { return reinterpret_cast<uintptr_t>(platform::sbrk(0)); }

// Puts the program break back where a test found it.
class BreakGuard {
 public:
  BreakGuard() : _start(currentBreak()) {}
  ~BreakGuard() { platform::sbrk(static_cast<intptr_t>(_start) - static_cast<intptr_t>(currentBreak())); }

 private:
  uintptr_t _start;
};

TEST(PSPSystemMemoryTest, TheConsoleManagerIsInstalledOnce) {
  igSystemMemory* manager = igSystemMemory::ensureInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(igSystemMemory::ensureInstance(), manager);
  EXPECT_EQ(manager->getPlatformCode(), 6);
  EXPECT_NE(dynamic_cast<igPSPSystemMemory*>(manager), nullptr);
  const uintptr_t top = manager->getHeapTop();
  EXPECT_GE(top, platform::kMainMemoryBase);
  EXPECT_LT(top, platform::kMainMemoryBase + platform::kMainMemorySize);
  EXPECT_EQ(top % 4096, 0u);
  igHeapRegion region;
  manager->getHeapRegion(&region);
  EXPECT_EQ(region.totalSystemMemorySize, -1);
}

struct GrowCase {
  uint32_t offset;  // of the break past a page boundary
  uint32_t answer;  // past that boundary
  uint32_t breakAfter;
};

class PSPGrowHeap : public ::testing::TestWithParam<GrowCase> {};

TEST_P(PSPGrowHeap, AnswersTheNextPageBoundary) {
  const GrowCase c = GetParam();
  BreakGuard guard;
  igPSPSystemMemory manager;
  const uintptr_t page = (currentBreak() + 4095) & ~uintptr_t{4095};
  platform::sbrk(static_cast<intptr_t>(page + c.offset - currentBreak()));
  EXPECT_EQ(manager.growHeap(100), page + c.answer);
  EXPECT_EQ(currentBreak(), page + c.breakAfter);
}

INSTANTIATE_TEST_SUITE_P(Breaks, PSPGrowHeap,
                         ::testing::Values(GrowCase{0x100, 0x1000, 0x1064}, GrowCase{0, 0, 0x64},
                                           GrowCase{0xFFC, 0x1000, 0x1064}));

TEST(PSPSystemMemoryTest, GrowingPastMainMemoryFails) {
  BreakGuard guard;
  igPSPSystemMemory manager;
  const uintptr_t before = currentBreak();
  EXPECT_EQ(manager.growHeap(static_cast<intptr_t>(platform::kMainMemorySize) + 4096), igSystemMemory::kNoAddress);
  EXPECT_EQ(currentBreak(), before);
  // The lift to the next page fails when the first move reached the very end.
  platform::sbrk(static_cast<intptr_t>(platform::kMainMemoryBase + platform::kMainMemorySize - 4095 - before));
  EXPECT_EQ(manager.growHeap(4095), igSystemMemory::kNoAddress);
}

TEST(PSPSystemMemoryTest, MinimumSizeIsReservedAtOnce) {
  igSystemMemory* manager = igSystemMemory::ensureInstance();
  const uint32_t total = igSystemMemory::getTotalSize();
  igSystemMemory::setMinimumSize(total + 8192);
  EXPECT_GE(igSystemMemory::getTotalSize(), total + 8192);
  EXPECT_EQ(igSystemMemory::getMinimumSize(), total + 8192);
  igSystemMemory::setMinimumSize(0);
  // The reserved pages are free for the pools.
  const uintptr_t pages = manager->allocatePages(8192);
  EXPECT_NE(pages, igSystemMemory::kNoAddress);
  manager->freePages(pages, 8192);
}

TEST(PSPSystemMemoryTest, VolatileMemoryIsLockedAndGivenBackOnce) {
  igPSPSystemMemory manager;
  EXPECT_EQ(manager.unlockVolatileMemory(), 0);
  EXPECT_EQ(manager.lockVolatileMemory(), 0);
  EXPECT_TRUE(manager._volatileLocked);
  EXPECT_EQ(manager._volatileAddress, reinterpret_cast<void*>(platform::kVolatileMemoryBase));
  EXPECT_EQ(manager._volatileSize, platform::kVolatileMemorySize);
  EXPECT_EQ(manager.lockVolatileMemory(), 0);  // already held: the kernel is not asked again
  EXPECT_EQ(manager.unlockVolatileMemory(), 0);
  EXPECT_FALSE(manager._volatileLocked);
  EXPECT_EQ(manager.unlockVolatileMemory(), 0);
  // Held elsewhere: the kernel refuses, and the memory does not count as
  // held: a second try asks again, and an unlock leaves the other lock be.
  void* address = nullptr;
  int size = 0;
  ASSERT_EQ(sceKernelVolatileMemLock(0, &address, &size), 0);
  EXPECT_EQ(manager.lockVolatileMemory(), 1);
  EXPECT_FALSE(manager._volatileLocked);
  EXPECT_EQ(manager.lockVolatileMemory(), 1);
  EXPECT_EQ(manager.unlockVolatileMemory(), 0);
  EXPECT_NE(sceKernelVolatileMemTryLock(0, nullptr, nullptr), 0);
  ASSERT_EQ(sceKernelVolatileMemUnlock(0), 0);
}

constexpr int kVRAM = kIGMemoryPoolHandleVRAM;
constexpr int kAuxiliary = 11;

// Whether the kernel still lends the volatile memory to someone: a try to
// lock it fails then (and a lock it gets is given back at once).
bool volatileMemoryHeld() {
  if (sceKernelVolatileMemTryLock(0, nullptr, nullptr) != 0) return true;
  sceKernelVolatileMemUnlock(0);
  return false;
}

// The main context's slots 10 and 11 as the test found them, and the
// volatile memory given back, after each test.
class PSPMemoryPoolTest : public testing::PowerManagerTestBase {
 protected:
  void SetUp() override {
    PowerManagerTestBase::SetUp();
    context_ = igMemoryPoolContext::getMainContext();
    for (int handle : {kVRAM, kAuxiliary}) {
      igMemoryPool* previous = context_->getSlot(handle).pool;
      if (previous) previous->addRef();
      previous_.push_back(previous);
    }
  }
  void TearDown() override {
    // The manager's thread must not relock behind the test's back.
    igPSPPowerManager::stop();
    manager_.unlockVolatileMemory();
    const int handles[] = {kVRAM, kAuxiliary};
    for (int i = 0; i < 2; ++i) {
      context_->setMemoryPool(handles[i], previous_[i]);
      if (previous_[i]) previous_[i]->release();
    }
    PowerManagerTestBase::TearDown();
  }

  igBlockMemoryPool* poolIn(int handle) {
    return dynamic_cast<igBlockMemoryPool*>(context_->getMemoryPool(handle));
  }
  // A recording listener of that priority.
  void listen(int priority) {
    ASSERT_EQ(igPSPPowerManager::addListener(&testing::igPowerRecorder::listen, recorder_.listener(priority),
                                             priority),
              0);
  }

  igPSPSystemMemory manager_;
  igMemoryPoolContext* context_ = nullptr;
  std::vector<igMemoryPool*> previous_;
};

TEST_F(PSPMemoryPoolTest, GraphicsMemoryBecomesTheVRAMPoolOnce) {
  manager_.addGraphicsMemoryPool();
  igBlockMemoryPool* pool = poolIn(kVRAM);
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(manager_._graphicsPoolAdded);
  EXPECT_EQ(pool->getRawMemory(), sceGeEdramGetAddr());
  EXPECT_EQ(pool->getFixedSize(), sceGeEdramGetSize());
  EXPECT_EQ(pool->getAlignment(), 64u);
  EXPECT_FALSE(pool->isCorvaneMemory());
  // Held by the context alone.
  EXPECT_EQ(pool->getRefCount(), 1);
  void* block = pool->malloc(100);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(pool->contains(block));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
  pool->free(block);

  manager_.addGraphicsMemoryPool();
  EXPECT_EQ(poolIn(kVRAM), pool);
  // No power listener: the whole table is still free.
  for (int i = 0; i < igPSPPowerManager::kListenerCount; ++i) listen(i);
}

TEST_F(PSPMemoryPoolTest, VolatileMemoryBecomesTheAuxiliaryPoolOnce) {
  ASSERT_EQ(manager_.addVolatileMemoryPool(), 0);
  igBlockMemoryPool* pool = poolIn(kAuxiliary);
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(manager_._volatilePoolAdded);
  EXPECT_TRUE(volatileMemoryHeld());
  EXPECT_EQ(pool->getRawMemory(), manager_._volatileAddress);
  EXPECT_EQ(pool->getFixedSize(), manager_._volatileSize);
  EXPECT_EQ(pool->getRawMemory(), reinterpret_cast<void*>(platform::kVolatileMemoryBase));
  EXPECT_EQ(pool->getRefCount(), 1);
  void* block = pool->malloc(4096);
  EXPECT_TRUE(pool->contains(block));
  pool->free(block);

  EXPECT_EQ(manager_.addVolatileMemoryPool(), 1);
  EXPECT_EQ(poolIn(kAuxiliary), pool);
}

TEST_F(PSPMemoryPoolTest, VolatileMemoryHeldElsewhereGivesNoPool) {
  ASSERT_EQ(sceKernelVolatileMemLock(0, nullptr, nullptr), 0);
  igMemoryPool* before = context_->getMemoryPool(kAuxiliary);
  EXPECT_EQ(manager_.addVolatileMemoryPool(), 1);
  EXPECT_EQ(context_->getMemoryPool(kAuxiliary), before);
  EXPECT_FALSE(manager_._volatilePoolAdded);
  EXPECT_EQ(manager_.addVolatileMemoryPool(), 1);
  EXPECT_EQ(context_->getMemoryPool(kAuxiliary), before);
  // No listener was registered.
  for (int i = 0; i < igPSPPowerManager::kListenerCount; ++i) listen(i);
  // The lock is still the other holder's.
  manager_.unlockVolatileMemory();
  EXPECT_TRUE(volatileMemoryHeld());
  sceKernelVolatileMemUnlock(0);
}

TEST_F(PSPMemoryPoolTest, WithoutRoomForItsListenerTheVolatileMemoryIsGivenBack) {
  for (int i = 0; i < igPSPPowerManager::kListenerCount; ++i) listen(i + 1);
  igMemoryPool* before = context_->getMemoryPool(kAuxiliary);
  EXPECT_EQ(manager_.addVolatileMemoryPool(), 1);
  EXPECT_EQ(context_->getMemoryPool(kAuxiliary), before);
  EXPECT_FALSE(manager_._volatilePoolAdded);
  EXPECT_FALSE(manager_._volatileLocked);
  EXPECT_FALSE(volatileMemoryHeld());
}

TEST_F(PSPMemoryPoolTest, TheListenerFollowsSleepAndResumeOnceTheVolatilePoolExists) {
  // Before the pool exists, the listener leaves the lock alone.
  ASSERT_EQ(manager_.lockVolatileMemory(), 0);
  igPSPSystemMemory::powerListener(kPowerStandby, &manager_);
  EXPECT_TRUE(volatileMemoryHeld());
  ASSERT_EQ(manager_.unlockVolatileMemory(), 0);

  ASSERT_EQ(manager_.addVolatileMemoryPool(), 0);
  struct Step {
    unsigned int event;
    bool heldAfter;
  };
  const Step steps[] = {{kPowerStandby, false}, {kPowerResumeComplete, true}, {kPowerSuspending, false},
                        {kPowerExit, false},    {kPowerResumeComplete, true}, {kPowerExit, true}};
  for (const Step& step : steps) {
    igPSPSystemMemory::powerListener(step.event, &manager_);
    EXPECT_EQ(manager_._volatileLocked, step.heldAfter) << step.event;
    EXPECT_EQ(volatileMemoryHeld(), step.heldAfter) << step.event;
  }
  // A second standby without a resume gives nothing back twice: the lock
  // the system took meanwhile stays its own.
  igPSPSystemMemory::powerListener(kPowerStandby, &manager_);
  ASSERT_EQ(sceKernelVolatileMemLock(0, nullptr, nullptr), 0);
  igPSPSystemMemory::powerListener(kPowerStandby, &manager_);
  EXPECT_TRUE(volatileMemoryHeld());
  sceKernelVolatileMemUnlock(0);
}

TEST_F(PSPMemoryPoolTest, TheAuxiliaryPoolFollowsSuspendAndResumeThroughThePowerManager) {
  ASSERT_EQ(manager_.addVolatileMemoryPool(), 0);
  igBlockMemoryPool* pool = poolIn(kAuxiliary);
  ASSERT_NE(pool, nullptr);
  void* kept = pool->malloc(256);
  ASSERT_NE(kept, nullptr);
  // Around the manager's listener (priority 0): -1 hears suspend after it,
  // 1 hears resume after it.
  listen(-1);
  listen(1);

  raisePowerEvent(PSP_POWER_CB_SUSPENDING);
  ASSERT_TRUE(recorder_.waitForCalls(2));
  EXPECT_EQ(recorder_.tags(), (std::vector<int>{1, -1}));
  EXPECT_FALSE(manager_._volatileLocked);
  EXPECT_FALSE(volatileMemoryHeld());

  raisePowerEvent(PSP_POWER_CB_RESUME_COMPLETE);
  ASSERT_TRUE(recorder_.waitForCalls(4));
  EXPECT_EQ(recorder_.tags(), (std::vector<int>{1, -1, -1, 1}));
  EXPECT_TRUE(manager_._volatileLocked);
  EXPECT_TRUE(volatileMemoryHeld());

  // The pool kept its range and its blocks throughout.
  EXPECT_EQ(poolIn(kAuxiliary), pool);
  EXPECT_TRUE(pool->contains(kept));
  pool->free(kept);
  EXPECT_EQ(pool->getNetAllocated(), 0u);
}

}  // namespace
}  // namespace Gap::Core
