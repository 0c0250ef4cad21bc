#include "platform/memory/console_memory.h"

#include <gtest/gtest.h>

#include "platform/ge/edram.h"

namespace {

TEST(ConsoleMemory, RangesSitAtConsoleAddressesAndAreWritable) {
  platform::mapConsoleMemory();
  platform::mapConsoleMemory();  // idempotent
  auto* edram = static_cast<volatile uint8_t*>(sceGeEdramGetAddr());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(edram), 0x04000000u);
  EXPECT_EQ(sceGeEdramGetSize(), 2u * 1024 * 1024);
  edram[0] = 0x5A;
  edram[sceGeEdramGetSize() - 1] = 0xA5;
  EXPECT_EQ(edram[0], 0x5A);
  auto* main = reinterpret_cast<volatile uint8_t*>(uintptr_t{platform::kMainMemoryBase});
  main[platform::kMainMemorySize - 1] = 1;
  EXPECT_EQ(main[platform::kMainMemorySize - 1], 1);
}

TEST(ConsoleMemory, BreakMovesWithinMainMemoryOnly) {
  const uintptr_t start = platform::currentBreak();
  EXPECT_GE(start, platform::kMainMemoryBase);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(platform::sbrk(0x100)), start);
  EXPECT_EQ(platform::currentBreak(), start + 0x100);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(platform::sbrk(-0x100)), start + 0x100);
  EXPECT_EQ(platform::currentBreak(), start);

  // Past either end the break stays where it is.
  EXPECT_EQ(platform::sbrk(static_cast<intptr_t>(platform::kMainMemorySize) + 1), reinterpret_cast<void*>(-1));
  EXPECT_EQ(platform::sbrk(-static_cast<intptr_t>(start - platform::kMainMemoryBase) - 1), reinterpret_cast<void*>(-1));
  EXPECT_EQ(platform::currentBreak(), start);
}

TEST(ConsoleMemory, VolatileMemoryLocksOnceUntilUnlocked) {
  void* address = nullptr;
  int size = 0;
  ASSERT_EQ(sceKernelVolatileMemLock(0, &address, &size), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(address), platform::kVolatileMemoryBase);
  EXPECT_EQ(static_cast<uint32_t>(size), platform::kVolatileMemorySize);
  static_cast<volatile uint8_t*>(address)[size - 1] = 7;
  EXPECT_LT(sceKernelVolatileMemLock(0, &address, &size), 0);
  EXPECT_EQ(sceKernelVolatileMemUnlock(0), 0);
  EXPECT_LT(sceKernelVolatileMemUnlock(0), 0);
  EXPECT_LT(sceKernelVolatileMemLock(1, &address, &size), 0);
}

}  // namespace
