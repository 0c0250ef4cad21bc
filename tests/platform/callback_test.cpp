/*
 * Exercises kernel callbacks: a notification from any thread is only recorded, and the function
 * runs later on the thread that created the callback, when that thread checks or enters a wait of
 * the CB kind. The first tests do this on one thread. The later ones start an owner thread that
 * publishes its callback id through the global `owner` and parks in a wait; the test then notifies
 * it and ends the wait. `owner` must therefore be set before the thread starts, and the id read
 * only after the thread has parked.
 */
#include "platform/kernel/callback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/semaphore.h"
#include "platform/kernel/thread.h"
#include "tests/platform/kernel_test_support.h"

namespace {

using kernel_test::EndWatcher;
using kernel_test::waitUntilParked;

// One run of a callback: the notification count and argument it was given, and the thread it ran
// on.
struct Call {
  int count;
  int arg;
  SceUID thread;
};

// What the callbacks saw; `keep` is what they answer (0 keeps them).
struct Record {
  std::vector<Call> calls;
  int keep = 0;
  SceUID ran = 0;  // a semaphore signalled after each call, when set
};

int record(int count, int arg, void* common) {
  auto* r = static_cast<Record*>(common);
  r->calls.push_back({count, arg, sceKernelGetThreadId()});
  // Signalled after the call is stored, so a thread that has waited on this semaphore finds the
  // entry in `calls` without a lock.
  if (r->ran) sceKernelSignalSema(r->ran, 1);
  return r->keep;
}

TEST(KernelCallback, RunsOnlyWhenItsOwnerChecks) {
  Record r;
  const SceUID cb = sceKernelCreateCallback("check", &record, &r);
  ASSERT_GT(cb, 0);
  // Two notifications before a check merge into one call: the count becomes 2 and the argument 4
  // replaces 3.
  EXPECT_EQ(sceKernelNotifyCallback(cb, 3), 0);
  EXPECT_EQ(sceKernelNotifyCallback(cb, 4), 0);

  // Waits that do not check callbacks leave it pending.
  const SceUID sema = sceKernelCreateSema("free", 0, 1, 1, nullptr);
  // The semaphore starts at 1, so this wait succeeds at once.
  EXPECT_EQ(sceKernelWaitSema(sema, 1, nullptr), 0);
  EXPECT_EQ(sceKernelDelayThread(0), 0);
  EXPECT_TRUE(r.calls.empty());

  EXPECT_EQ(sceKernelCheckCallback(), 1);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].count, 2) << "notifications since the last call";
  EXPECT_EQ(r.calls[0].arg, 4) << "the latest argument";
  EXPECT_EQ(r.calls[0].thread, sceKernelGetThreadId());
  EXPECT_EQ(sceKernelCheckCallback(), 0);

  // A callback-checking delay serves it too.
  EXPECT_EQ(sceKernelNotifyCallback(cb, 5), 0);
  EXPECT_EQ(sceKernelDelayThreadCB(0), 0);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[1].count, 1);

  // Another thread's check does not run it.
  EXPECT_EQ(sceKernelNotifyCallback(cb, 6), 0);
  // Starts at -1 so that the 0 below can only come from the check itself. The join makes it ready
  // to read.
  int otherRan = -1;
  std::thread([&] { otherRan = sceKernelCheckCallback(); }).join();
  EXPECT_EQ(otherRan, 0);
  EXPECT_EQ(r.calls.size(), 2u);

  // A non-zero answer deletes it.
  r.keep = 1;
  // The notification with argument 6 is still pending, as the other thread's check did not consume
  // it. Serving it returns 1 from `record`, which deletes the callback, so both calls below find
  // its id unknown.
  EXPECT_EQ(sceKernelCheckCallback(), 1);
  EXPECT_EQ(sceKernelNotifyCallback(cb, 7), SCE_KERNEL_ERROR_UNKNOWN_CBID);
  EXPECT_EQ(sceKernelDeleteCallback(cb), SCE_KERNEL_ERROR_UNKNOWN_CBID);
  sceKernelDeleteSema(sema);
}

TEST(KernelCallback, RefusesBadArguments) {
  Record r;
  EXPECT_EQ(sceKernelCreateCallback(nullptr, &record, &r), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceKernelCreateCallback("x", nullptr, &r), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  const SceUID cb = sceKernelCreateCallback("x", &record, &r);
  EXPECT_EQ(sceKernelDeleteCallback(cb), 0);
  // A deleted id is refused in the same way as one deleted by its callback's answer.
  EXPECT_EQ(sceKernelNotifyCallback(cb, 0), SCE_KERNEL_ERROR_UNKNOWN_CBID);
}

// The owner thread of the tests below: creates a callback and waits in the
// wait that `Owner::kind` names.
struct Owner {
  enum Kind { kSemaphore, kSleep, kDelay } kind;
  Record record;
  // Written by the owner thread and read by the test's thread, hence atomic.
  std::atomic<SceUID> callback{0};
  SceUID sema = 0;
  // Starts at 1, which no case expects, so a wait that never returned cannot pass for a success.
  int waitResult = 1;
};

Owner* owner = nullptr;

int ownerEntry(SceSize, void*) {
  // Must come before the wait: the callback belongs to the thread that creates it, and the test
  // reads the id once this thread is parked.
  owner->callback = sceKernelCreateCallback("owned", &record, &owner->record);
  switch (owner->kind) {
    case Owner::kSemaphore:
      owner->waitResult = sceKernelWaitSemaCB(owner->sema, 1, nullptr);
      break;
    case Owner::kSleep:
      owner->waitResult = sceKernelSleepThreadCB();
      break;
    case Owner::kDelay:
      // The delay is 60 seconds in microseconds, far longer than the test needs, so it is ended by
      // termination and not by running out.
      owner->waitResult = sceKernelDelayThreadCB(60 * 1000 * 1000);
      break;
  }
  return 0;
}

TEST(KernelCallback, ServedOnTheOwnerThreadDuringItsCallbackWaits) {
  for (Owner::Kind kind : {Owner::kSemaphore, Owner::kSleep, Owner::kDelay}) {
    SCOPED_TRACE(kind);
    Owner o;
    o.kind = kind;
    owner = &o;
    o.sema = sceKernelCreateSema("owner", 0, 0, 1, nullptr);
    o.record.ran = sceKernelCreateSema("ran", 0, 0, 8, nullptr);
    const SceUID thid = sceKernelCreateThread("owner", &ownerEntry, 50, 4096, 0, nullptr);
    ASSERT_EQ(sceKernelStartThread(thid, 0, nullptr), 0);
    // Without this the notification could be sent before the callback id is stored.
    waitUntilParked(thid);
    ASSERT_EQ(sceKernelNotifyCallback(o.callback, 11), 0);
    // Returns once the callback has run on the owner thread, so `calls` can be read while that
    // thread goes back to its wait.
    ASSERT_EQ(sceKernelWaitSema(o.record.ran, 1, nullptr), 0);
    ASSERT_EQ(o.record.calls.size(), 1u);
    EXPECT_EQ(o.record.calls[0].thread, thid);
    EXPECT_EQ(o.record.calls[0].arg, 11);

    // The wait goes on after the callback; end it the wait's own way.
    waitUntilParked(thid);
    // Set up before the wait is ended, because the delay case deletes the thread as it ends it and
    // leaves no id to ask afterwards.
    EndWatcher watcher(thid);
    switch (kind) {
      case Owner::kSemaphore:
        sceKernelSignalSema(o.sema, 1);
        break;
      case Owner::kSleep:
        sceKernelWakeupThread(thid);
        break;
      case Owner::kDelay:
        sceKernelTerminateDeleteThread(thid);
        break;
    }
    EXPECT_EQ(watcher.result(), 0);
    // A signal or a wakeup completes the wait with 0, while termination makes the delay answer
    // with an error.
    EXPECT_EQ(o.waitResult, kind == Owner::kDelay ? SCE_KERNEL_ERROR_THREAD_TERMINATED : 0);
    // In the delay case the thread was already deleted by sceKernelTerminateDeleteThread.
    if (kind != Owner::kDelay) {
      EXPECT_EQ(sceKernelDeleteThread(thid), 0);
    }
    EXPECT_EQ(sceKernelNotifyCallback(o.callback, 0), SCE_KERNEL_ERROR_UNKNOWN_CBID)
        << "a thread's callbacks go with it";
    sceKernelDeleteSema(o.sema);
    sceKernelDeleteSema(o.record.ran);
  }
}

int exitInCallback(int, int, void*) {
  // Ends and deletes the calling thread with status 3, so control does not come back to the return
  // below or to the interrupted wait.
  sceKernelExitDeleteThread(3);
  return 0;
}

int waitForeverServingCallbacks(SceSize, void* argp) {
  // The start call passes the semaphore's id as the thread's argument block.
  const SceUID sema = *static_cast<SceUID*>(argp);
  owner->callback = sceKernelCreateCallback("exit", &exitInCallback, nullptr);
  sceKernelWaitSemaCB(sema, 1, nullptr);
  return 0;
}

TEST(KernelCallback, ACallbackMayEndItsThreadInTheMiddleOfAWait) {
  Owner o;
  owner = &o;
  SceUID sema = sceKernelCreateSema("never", 0, 0, 1, nullptr);
  const SceUID thid = sceKernelCreateThread("ender", &waitForeverServingCallbacks, 50, 4096, 0, nullptr);
  ASSERT_EQ(sceKernelStartThread(thid, sizeof sema, &sema), 0);
  waitUntilParked(thid);
  EndWatcher watcher(thid);
  ASSERT_EQ(sceKernelNotifyCallback(o.callback, 0), 0);
  // The 3 comes from the callback; a wait that returned normally would have ended the thread with
  // 0.
  EXPECT_EQ(watcher.result(), 3);
  SceKernelSemaInfo info{};
  ASSERT_EQ(sceKernelReferSemaStatus(sema, &info), 0);
  EXPECT_EQ(info.numWaitThreads, 0) << "the ended thread no longer waits";
  // The count goes from 0 to its maximum of 1, as no waiter is left to take it.
  EXPECT_EQ(sceKernelSignalSema(sema, 1), 0);
  sceKernelDeleteSema(sema);
}

}  // namespace
