#include "engine/core/io/igPSPSystemMemory.h"

#include <gtest/gtest.h>

#include "platform/memory/console_memory.h"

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
  // Held elsewhere: the kernel refuses and the mark stays.
  void* address = nullptr;
  int size = 0;
  ASSERT_EQ(sceKernelVolatileMemLock(0, &address, &size), 0);
  EXPECT_EQ(manager.lockVolatileMemory(), 1);
  EXPECT_TRUE(manager._volatileLocked);
  EXPECT_EQ(manager.unlockVolatileMemory(), 0);
}

}  // namespace
}  // namespace Gap::Core
