/*
 * Tests interrupt masking, the sub-interrupt handler table and the cache calls. Masking is a depth
 * counted for the calling thread, and it also keeps other threads out of their own masked
 * sections. Handlers are registered, then enabled, and run when raiseInterrupt is called, which
 * returns how many ran. The tests share one handler table, so each releases what it registered.
 */
#include "platform/kernel/interrupts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/cache.h"
#include "platform/kernel/errors.h"

namespace {

namespace kernel = platform::kernel;

TEST(Interrupts, MaskingNestsAndResumeRestoresTheDepth) {
  EXPECT_FALSE(kernel::interruptsMaskedByCaller());
  // Suspending returns the depth from before the call, which is the value to hand back to resume:
  // 0 here and 1 for the nested call.
  const int outer = sceKernelCpuSuspendIntr();
  EXPECT_EQ(outer, 0);
  const int inner = sceKernelCpuSuspendIntr();
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(kernel::interruptsMaskedByCaller());
  // Takes the depth from 2 back to 1, so interrupts stay masked until the outer value is restored.
  sceKernelCpuResumeIntr(inner);
  EXPECT_TRUE(kernel::interruptsMaskedByCaller());
  sceKernelCpuResumeIntr(5);  // deeper than masked: ignored
  sceKernelCpuResumeIntr(outer);
  EXPECT_FALSE(kernel::interruptsMaskedByCaller());
  sceKernelCpuResumeIntr(0);  // not masked: ignored
  EXPECT_FALSE(kernel::interruptsMaskedByCaller());
}

TEST(Interrupts, AMaskedSectionKeepsOtherThreadsOut) {
  // Each round: the other thread counts inside its own masked section while
  // this one holds interrupts masked, so its count can only move once this
  // one resumes.
  for (int round = 0; round < 50; ++round) {
    // 0: the other thread has not started; 1: it is about to mask interrupts; 2: it is inside its
    // masked section.
    std::atomic<int> stage{0};
    const int flags = sceKernelCpuSuspendIntr();
    std::thread other([&] {
      stage = 1;
      kernel::InterruptsMasked masked;
      stage = 2;
      EXPECT_TRUE(kernel::interruptsMaskedByCaller());
    });
    while (stage.load() == 0) std::this_thread::yield();
    // Gives the other thread many chances to get in wrongly; without them stage could still be 1
    // merely because it had not run again.
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    EXPECT_EQ(stage.load(), 1);
    // A third thread asks and is told no, although this one holds interrupts masked: the answer
    // concerns the calling thread. Asking does not block, or the join would never return.
    EXPECT_FALSE([&] {
      bool maskedThere = false;
      std::thread([&] { maskedThere = kernel::interruptsMaskedByCaller(); }).join();
      return maskedThere;
    }());
    // Has to come before the join, since the other thread cannot finish while interrupts are
    // masked here.
    sceKernelCpuResumeIntr(flags);
    other.join();
    EXPECT_EQ(stage.load(), 2);
  }
}

struct Seen {
  std::vector<int> numbers;
  // Starts true and turns false for good after one call with interrupts unmasked. It also stays
  // true when no handler runs, so it means something only together with numbers.
  bool masked = true;
};

int note(int no, void* arg) {
  auto* seen = static_cast<Seen*>(arg);
  seen->numbers.push_back(no);
  seen->masked = seen->masked && kernel::interruptsMaskedByCaller();
  return 0;
}

// Releases sub-interrupt 9 from inside a handler.
int releaseNine(int, void*) { return sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 9); }

TEST(Interrupts, EnabledSubInterruptHandlersRunInNumberOrderWithInterruptsMasked) {
  Seen seen;
  // Registered in the order 9, 2, so that the expected {2, 9} shows sorting by number and not by
  // registration.
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 9, &note, &seen), 0);
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 2, &note, &seen), 0);
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 0) << "registered handlers start disabled";
  EXPECT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 9), 0);
  EXPECT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 2), 0);
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 2);
  EXPECT_EQ(seen.numbers, (std::vector<int>{2, 9}));
  EXPECT_TRUE(seen.masked);
  EXPECT_FALSE(kernel::interruptsMaskedByCaller());

  EXPECT_EQ(sceKernelDisableSubIntr(PSP_VBLANK_INT, 2), 0);
  // Handler 2 stays registered while disabled; it is only skipped and not counted.
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 1);
  EXPECT_EQ(seen.numbers.back(), 9);

  // A handler that releases a later one: that one no longer runs.
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 1, &releaseNine, nullptr), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 1), 0);
  seen.numbers.clear();
  // Handler 1 runs first and releases 9, and 2 is still disabled, so the count is 1 and note is
  // not called.
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 1);
  EXPECT_TRUE(seen.numbers.empty());
  // Number 9 is already gone, so only 1 and 2 are left to release. A disabled handler can be
  // released too.
  EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 1), 0);
  EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 2), 0);
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 0);
}

TEST(Interrupts, SubInterruptCallsCheckTheirArguments) {
  Seen seen;
  const struct {
    int intno;
    int no;
    int expected;
  } bad[] = {{29, 0, SCE_KERNEL_ERROR_ILLEGAL_INTRCODE},
             {PSP_VBLANK_INT, -1, SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT},
             {PSP_VBLANK_INT, PSP_SUB_INTR_COUNT, SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT}};
  // All four calls must reject the same bad numbers with the same code. PSP_SUB_INTR_COUNT is the
  // first number past the valid range.
  for (const auto& c : bad) {
    EXPECT_EQ(sceKernelRegisterSubIntrHandler(c.intno, c.no, &note, &seen), c.expected);
    EXPECT_EQ(sceKernelEnableSubIntr(c.intno, c.no), c.expected);
    EXPECT_EQ(sceKernelDisableSubIntr(c.intno, c.no), c.expected);
    EXPECT_EQ(sceKernelReleaseSubIntrHandler(c.intno, c.no), c.expected);
  }
  // A null handler is refused and leaves the slot empty, as the two not-found results below
  // confirm.
  EXPECT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 5, nullptr, nullptr), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 5), SCE_KERNEL_ERROR_NOTFOUND_HANDLER);
  EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 5), SCE_KERNEL_ERROR_NOTFOUND_HANDLER);
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 5, &note, &seen), 0);
  // A taken number is refused even for the same handler and argument; it has to be released first.
  EXPECT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 5, &note, &seen), SCE_KERNEL_ERROR_FOUND_HANDLER);
  // The table holds a pointer to the local seen, so the handler must be gone before this function
  // returns.
  EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 5), 0);
}

TEST(Interrupts, CacheOperationsLeaveMemoryAlone) {
  int value = 42;
  sceKernelDcacheWritebackAll();
  sceKernelDcacheWritebackInvalidateAll();
  sceKernelDcacheWritebackRange(&value, sizeof value);
  sceKernelDcacheWritebackInvalidateRange(&value, sizeof value);
  // On a real data cache, invalidating without writing back can drop a recent store. Here the 42
  // must survive this call as well.
  sceKernelDcacheInvalidateRange(&value, sizeof value);
  EXPECT_EQ(value, 42);
}

}  // namespace
