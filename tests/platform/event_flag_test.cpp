/*
 * Checks the event flag calls by their return codes and by the pattern they leave behind. The
 * first two tests stay on one thread. The other two park a second thread in a wait, then set bits
 * or delete the flag from the test thread; the waiter's id comes over in an atomic, so the test
 * can hold back until that thread is parked.
 */
#include "platform/kernel/event_flag.h"

#include <gtest/gtest.h>

#include <thread>

#include "kernel_test_support.h"
#include "platform/kernel/errors.h"

namespace {

struct PollCase {
  SceUInt pattern;
  SceUInt bits;
  int mode;
  int result;
  // Pattern left by the poll: WAITCLEAR drops just the requested bits (0b0111 with 0b0110 leaves
  // 0b0001), WAITCLEARALL drops them all.
  SceUInt after;
};

TEST(EventFlagTest, PollMeetsAndClearsByMode) {
  const PollCase cases[] = {
      {0b0110, 0b0110, PSP_EVENT_WAITAND, 0, 0b0110},
      {0b0100, 0b0110, PSP_EVENT_WAITAND, SCE_KERNEL_ERROR_EVF_COND, 0b0100},
      {0b0100, 0b0110, PSP_EVENT_WAITOR, 0, 0b0100},
      {0b0001, 0b0110, PSP_EVENT_WAITOR, SCE_KERNEL_ERROR_EVF_COND, 0b0001},
      {0b0111, 0b0110, PSP_EVENT_WAITAND | PSP_EVENT_WAITCLEAR, 0, 0b0001},
      {0b0111, 0b0010, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL, 0, 0},
      // A wait that is not met clears nothing.
      {0b0001, 0b0010, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL, SCE_KERNEL_ERROR_EVF_COND, 0b0001},
      {0b0001, 0, PSP_EVENT_WAITOR, SCE_KERNEL_ERROR_EVF_ILPAT, 0b0001},
      {0b0001, 1, 0x40, SCE_KERNEL_ERROR_ILLEGAL_MODE, 0b0001},
  };
  for (const PollCase& c : cases) {
    // A new flag for each row keeps one row's clearing out of the next.
    const SceUID id = sceKernelCreateEventFlag("poll", 0, static_cast<int>(c.pattern), nullptr);
    SceUInt seen = 0xDEAD;
    EXPECT_EQ(sceKernelPollEventFlag(id, c.bits, c.mode, &seen), c.result) << c.pattern << " " << c.bits;
    SceKernelEventFlagInfo info{};
    ASSERT_EQ(sceKernelReferEventFlagStatus(id, &info), 0);
    EXPECT_EQ(info.currentPattern, c.after) << c.pattern << " " << c.bits << " mode " << c.mode;
    sceKernelDeleteEventFlag(id);
  }
}

TEST(EventFlagTest, SetAndClearChangeThePattern) {
  const SceUID id = sceKernelCreateEventFlag("bits", PSP_EVENT_WAITMULTIPLE, 1, nullptr);
  EXPECT_EQ(sceKernelSetEventFlag(id, 0b1100), 0);
  // Clear keeps only the bits given.
  EXPECT_EQ(sceKernelClearEventFlag(id, ~1u), 0);
  // 1 | 0b1100 is 0b1101, and the mask ~1 then drops bit 0; initPattern still holds the creation
  // value.
  SceKernelEventFlagInfo info{};
  sceKernelReferEventFlagStatus(id, &info);
  EXPECT_EQ(info.currentPattern, 0b1100u);
  EXPECT_EQ(info.initPattern, 1u);
  EXPECT_EQ(sceKernelDeleteEventFlag(id), 0);
  EXPECT_EQ(sceKernelSetEventFlag(id, 1), SCE_KERNEL_ERROR_UNKNOWN_EVFID);
  EXPECT_EQ(sceKernelWaitEventFlag(id, 1, PSP_EVENT_WAITOR, nullptr, nullptr), SCE_KERNEL_ERROR_UNKNOWN_EVFID);
}

TEST(EventFlagTest, WaiterWakesWhenAnotherThreadSetsTheBits) {
  const SceUID id = sceKernelCreateEventFlag("wake", 0, 0, nullptr);
  std::atomic<SceUID> waiter{0};
  int result = -1;
  SceUInt seen = 0;
  std::thread thread([&] {
    waiter = sceKernelGetThreadId();
    result = sceKernelWaitEventFlag(id, 0b11, PSP_EVENT_WAITAND | PSP_EVENT_WAITCLEAR, &seen, nullptr);
  });
  while (waiter.load() == 0) std::this_thread::yield();
  kernel_test::waitUntilParked(waiter);
  // 0b01 alone does not meet an AND wait for 0b11; adding 0b110 makes 0b111, which does. The
  // waiter reports the pattern from before its own clear, and 0b100 remains.
  sceKernelSetEventFlag(id, 0b01);
  sceKernelSetEventFlag(id, 0b110);
  // result and seen are plain variables written by the other thread, so they are read after the
  // join.
  thread.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, 0b111u);
  SceUInt now = 0;
  sceKernelPollEventFlag(id, 0b100, PSP_EVENT_WAITOR, &now);
  EXPECT_EQ(now, 0b100u);
}

TEST(EventFlagTest, SecondWaiterNeedsWaitMultipleAndDeleteWakesWaiters) {
  for (const int attr : {0, static_cast<int>(PSP_EVENT_WAITMULTIPLE)}) {
    const SceUID id = sceKernelCreateEventFlag("multi", attr, 0, nullptr);
    std::atomic<SceUID> waiter{0};
    int first = 0;
    std::thread thread([&] {
      waiter = sceKernelGetThreadId();
      first = sceKernelWaitEventFlag(id, 1, PSP_EVENT_WAITOR, nullptr, nullptr);
    });
    while (waiter.load() == 0) std::this_thread::yield();
    kernel_test::waitUntilParked(waiter);
    // The first waiter is still parked here. Without WAITMULTIPLE a second wait is refused; with
    // it the wait is accepted and has to time out, since nobody sets bit 0.
    SceUInt timeout = 1000;
    EXPECT_EQ(sceKernelWaitEventFlag(id, 1, PSP_EVENT_WAITOR, nullptr, &timeout),
              attr ? SCE_KERNEL_ERROR_WAIT_TIMEOUT : SCE_KERNEL_ERROR_EVF_MULTI);
    sceKernelDeleteEventFlag(id);
    thread.join();
    EXPECT_EQ(first, SCE_KERNEL_ERROR_WAIT_DELETE);
  }
}

}  // namespace
