/*
 * Checks the emulated memory layout: fixed address ranges that can be written through a cached
 * and, where the host allows it, an uncached address, the test for whether a span lies in one
 * range, the program break, and the lock on volatile memory. The tests that touch memory by raw
 * address call mapConsoleMemory() first, which may be repeated. Addresses are built from the
 * ranges' base and size constants, so the checks sit on the first and last bytes, where a wrong
 * bound would show.
 */
#include "platform/memory/console_memory.h"

#include <gtest/gtest.h>

#include "platform/ge/edram.h"

namespace {

TEST(ConsoleMemory, RangesSitAtConsoleAddressesAndAreWritable) {
  platform::mapConsoleMemory();
  platform::mapConsoleMemory();  // idempotent
  // Volatile makes the compiler perform each store and load, so the checks below read real memory
  // and not a remembered value.
  auto* edram = static_cast<volatile uint8_t*>(sceGeEdramGetAddr());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(edram), 0x04000000u);
  EXPECT_EQ(sceGeEdramGetSize(), 2u * 1024 * 1024);
  edram[0] = 0x5A;
  // The last byte, at 0x041FFFFF for 2 MiB from 0x04000000, shows that the whole range is mapped
  // and not just its first page.
  edram[sceGeEdramGetSize() - 1] = 0xA5;
  EXPECT_EQ(edram[0], 0x5A);
  auto* main = reinterpret_cast<volatile uint8_t*>(uintptr_t{platform::kMainMemoryBase});
  main[platform::kMainMemorySize - 1] = 1;
  EXPECT_EQ(main[platform::kMainMemorySize - 1], 1);
}

TEST(ConsoleMemory, UncachedViewIsTheSameBytes) {
  platform::mapConsoleMemory();
  const struct {
    uint32_t base;
    uint32_t size;
  } ranges[] = {{platform::kMainMemoryBase, platform::kMainMemorySize},
                {platform::kEdramBase, platform::kEdramSize},
                {platform::kVolatileMemoryBase, platform::kVolatileMemorySize}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(range.base);
    if (!platform::hasUncachedView(range.base)) continue;  // refused, as inConsoleMemory says
    // The start, a word just past the middle and the last word: in a 2 MiB range these are offsets
    // 0, 0x100004 and 0x1FFFFC. The offset is part of the value written, so two places that shared
    // memory by mistake would not go unnoticed.
    for (uint32_t offset : {0u, range.size / 2 + 4, range.size - 4}) {
      auto* cached = reinterpret_cast<volatile uint32_t*>(uintptr_t{range.base + offset});
      auto* uncached = reinterpret_cast<volatile uint32_t*>(uintptr_t{(range.base + offset) | platform::kUncachedBit});
      *uncached = 0xC0DE0000u | offset;
      EXPECT_EQ(*cached, 0xC0DE0000u | offset);
      *cached = ~offset;
      // The second write goes the other way with a different value, so a view that merely held a
      // copy of the first would fail.
      EXPECT_EQ(*uncached, ~offset);
    }
  }
}

// The edges matter most here. Four bytes ending at the range's end fit and five do not, and an
// empty span starting at the end is outside. The length 0xFFFFFFFF makes address + bytes wrap in
// 32 bits to address - 1, which a plain comparison with the end would accept.
TEST(ConsoleMemory, InConsoleMemoryAcceptsWholeSpansOfOneRangeThroughEitherView) {
  const struct {
    uint32_t address;
    uint32_t bytes;
    bool inside;
  } cases[] = {
      {platform::kEdramBase, platform::kEdramSize, true},
      {platform::kEdramBase | platform::kUncachedBit, 4, true},
      {platform::kEdramBase + platform::kEdramSize - 4, 4, true},
      {platform::kEdramBase + platform::kEdramSize - 4, 5, false},
      {platform::kEdramBase + platform::kEdramSize, 0, false},
      {platform::kEdramBase - 4, 8, false},
      {platform::kMainMemoryBase + 0x1000, 0x1000, true},
      {platform::kMainMemoryBase + platform::kMainMemorySize - 1, 0xFFFFFFFFu, false},
      {platform::kVolatileMemoryBase, 16, true},
      {0, 4, false},
      {0x80000000u | platform::kEdramBase, 4, false},
  };
  for (const auto& c : cases) {
    // On a host that has no uncached view the uncached case must be refused. That case lies in the
    // EDRAM range, so asking about this one base is enough.
    const bool viewRefused = (c.address & platform::kUncachedBit) && !platform::hasUncachedView(platform::kEdramBase);
    EXPECT_EQ(platform::inConsoleMemory(c.address, c.bytes), c.inside && !viewRefused)
        << std::hex << c.address << " " << c.bytes;
  }
}

TEST(ConsoleMemory, BreakMovesWithinMainMemoryOnly) {
  const uintptr_t start = platform::currentBreak();
  EXPECT_GE(start, platform::kMainMemoryBase);
  // sbrk answers the break as it was before the move, so growing gives the start of the new space
  // and shrinking gives the old, higher end.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(platform::sbrk(0x100)), start);
  EXPECT_EQ(platform::currentBreak(), start + 0x100);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(platform::sbrk(-0x100)), start + 0x100);
  EXPECT_EQ(platform::currentBreak(), start);

  // Past either end the break stays where it is.
  EXPECT_EQ(platform::sbrk(static_cast<intptr_t>(platform::kMainMemorySize) + 1), reinterpret_cast<void*>(-1));
  // One byte below the base: with the break at base + 0x500 the step is -0x501. Failure is
  // reported as the pointer -1.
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
  // A second lock is refused even on the thread that holds the first.
  EXPECT_LT(sceKernelVolatileMemLock(0, &address, &size), 0);
  EXPECT_EQ(sceKernelVolatileMemUnlock(0), 0);
  EXPECT_LT(sceKernelVolatileMemUnlock(0), 0);
  // The memory is unlocked by now, so this refusal comes from the argument 1 and not from a lock
  // still held.
  EXPECT_LT(sceKernelVolatileMemLock(1, &address, &size), 0);
}

}  // namespace
