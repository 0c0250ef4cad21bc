/*
 * Takes kernel threads through whole life cycles: create, start, wait, start again, delete, and
 * the ways a thread can end early. Entry functions and test bodies meet through `shared`, which a
 * test points at a `Shared` on its own stack before the start, and whose semaphores hold the
 * thread at a known spot until the test lets it go. Results come back in atomics, so a test first
 * waits for the thread's end, or for `reached`, and then reads them. A thread that deletes itself
 * is followed by an `EndWatcher` made beforehand, because its id is unknown afterwards.
 */
#include "platform/kernel/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/semaphore.h"
#include "tests/platform/kernel_test_support.h"

namespace {

using kernel_test::EndWatcher;
using kernel_test::waitUntilParked;

// A semaphore that starts empty, deleted with the test.
class Gate {
 public:
  // The count starts at 0 and may rise to 8, so an open() that comes before its pass() is kept and
  // the order of the two does not matter.
  Gate() : _id(sceKernelCreateSema("gate", 0, 0, 8, nullptr)) {}
  ~Gate() { sceKernelDeleteSema(_id); }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  void open() { sceKernelSignalSema(_id, 1); }
  // Waits without a timeout, takes one count and hands back the wait's own result, so a thread
  // marked for termination can show that the wait still succeeds.
  int pass() { return sceKernelWaitSema(_id, 1, nullptr); }
  SceUID id() const { return _id; }

 private:
  SceUID _id;
};

// The test opens `go` to let the thread carry on; the thread opens `reached` to say that `seen` is
// ready to be read.
struct Shared {
  Gate go;
  Gate reached;
  std::atomic<int> seen{0};
  std::atomic<int> secondDelay{0};
};

// Points into the stack frame of the test that set it, so a thread using it has to end before that
// test returns.
Shared* shared = nullptr;

// Stays behind the gate until the caller has had time to change its variable, then reads the
// argument. The result carries the size it was given: 4 bytes for an int make 104.
int readArgumentLate(SceSize args, void* argp) {
  shared->go.pass();
  int value;
  std::memcpy(&value, argp, sizeof value);
  shared->seen = value;
  return static_cast<int>(args) + 100;
}

TEST(KernelThread, RunsOnItsOwnCopyOfTheArgumentsAndCanRunAgain) {
  Shared s;
  shared = &s;
  // 40 is the priority and 0x4000 the stack size; the stack size and the attribute are read back
  // from the status below.
  const SceUID thid = sceKernelCreateThread("worker", &readArgumentLate, 40, 0x4000, PSP_THREAD_ATTR_VFPU, nullptr);
  ASSERT_GT(thid, 0);
  SceKernelThreadInfo info{};
  ASSERT_EQ(sceKernelReferThreadStatus(thid, &info), 0);
  EXPECT_STREQ(info.name, "worker");
  EXPECT_EQ(info.status, PSP_THREAD_STOPPED);
  EXPECT_EQ(info.stackSize, 0x4000);
  EXPECT_EQ(info.attr, PSP_THREAD_ATTR_VFPU);

  int argument = 7;
  ASSERT_EQ(sceKernelStartThread(thid, sizeof argument, &argument), 0);
  // The closed gate keeps the first run from ending, so this second start surely meets a thread
  // that is not dormant.
  EXPECT_EQ(sceKernelStartThread(thid, 0, nullptr), SCE_KERNEL_ERROR_NOT_DORMANT);
  argument = 8;  // the thread reads its own copy, after this
  s.go.open();
  EXPECT_EQ(sceKernelWaitThreadEnd(thid, nullptr), 104);
  EXPECT_EQ(s.seen.load(), 7);
  ASSERT_EQ(sceKernelReferThreadStatus(thid, &info), 0);
  EXPECT_EQ(info.status, PSP_THREAD_STOPPED);
  EXPECT_EQ(info.exitStatus, 104);
  EXPECT_EQ(sceKernelWaitThreadEnd(thid, nullptr), 104) << "a dormant thread answers at once";

  // The second run needs its own open(), since the first used up the count. It reads 8, which
  // shows that the argument is copied afresh at each start.
  ASSERT_EQ(sceKernelStartThread(thid, sizeof argument, &argument), 0);
  s.go.open();
  EXPECT_EQ(sceKernelWaitThreadEnd(thid, nullptr), 104);
  EXPECT_EQ(s.seen.load(), 8);
  EXPECT_EQ(sceKernelDeleteThread(thid), 0);
  EXPECT_EQ(sceKernelReferThreadStatus(thid, &info), SCE_KERNEL_ERROR_UNKNOWN_THID);
  EXPECT_EQ(sceKernelStartThread(thid, 0, nullptr), SCE_KERNEL_ERROR_UNKNOWN_THID);
}

int returnZero(SceSize, void*) { return 0; }

// Each row is wrong in one thing only, so the error can be tied to it: no name, no entry, then
// priorities 0 and 127.
TEST(KernelThread, RefusesBadCreation) {
  struct Case {
    const char* name;
    SceKernelThreadEntry entry;
    int priority;
    int error;
  };
  const Case cases[] = {
      {nullptr, &returnZero, 32, SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT},
      {"t", nullptr, 32, SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT},
      {"t", &returnZero, 0, SCE_KERNEL_ERROR_ILLEGAL_PRIORITY},
      {"t", &returnZero, 127, SCE_KERNEL_ERROR_ILLEGAL_PRIORITY},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sceKernelCreateThread(c.name, c.entry, c.priority, 4096, 0, nullptr), c.error) << c.priority;
}

TEST(KernelThread, PrioritiesAreRecorded) {
  const SceUID thid = sceKernelCreateThread("prio", &returnZero, 64, 4096, 0, nullptr);
  ASSERT_GT(thid, 0);
  EXPECT_EQ(sceKernelChangeThreadPriority(thid, 16), 0);
  // A refused change leaves the priority as it was: the status below still shows 16.
  EXPECT_EQ(sceKernelChangeThreadPriority(thid, 127), SCE_KERNEL_ERROR_ILLEGAL_PRIORITY);
  SceKernelThreadInfo info{};
  ASSERT_EQ(sceKernelReferThreadStatus(thid, &info), 0);
  EXPECT_EQ(info.initPriority, 64);
  EXPECT_EQ(info.currentPriority, 16);
  // A start begins at the initial priority again.
  ASSERT_EQ(sceKernelStartThread(thid, 0, nullptr), 0);
  // Without this wait the thread might still be running, and the delete further down counts on a
  // dormant one.
  sceKernelWaitThreadEnd(thid, nullptr);
  ASSERT_EQ(sceKernelReferThreadStatus(thid, &info), 0);
  EXPECT_EQ(info.currentPriority, 64);
  EXPECT_EQ(sceKernelTerminateDeleteThread(thid), 0) << "dormant: deleted at once";
  EXPECT_EQ(sceKernelChangeThreadPriority(thid, 20), SCE_KERNEL_ERROR_UNKNOWN_THID);
}

TEST(KernelThread, AThreadTheKernelDidNotStartIsKnownFromItsFirstCall) {
  const SceUID mine = sceKernelGetThreadId();
  EXPECT_GT(mine, 0);
  EXPECT_EQ(sceKernelGetThreadId(), mine);
  SceUID other = 0;
  // The join makes the plain `other` fit to read here, and it also means the thread has ended
  // before its status is asked for.
  std::thread([&] { other = sceKernelGetThreadId(); }).join();
  EXPECT_GT(other, 0);
  EXPECT_NE(other, mine);
  // The id is already unknown by now, yet the null pointer decides the error: it is checked first.
  EXPECT_EQ(sceKernelReferThreadStatus(other, nullptr), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  SceKernelThreadInfo info{};
  EXPECT_EQ(sceKernelReferThreadStatus(other, &info), SCE_KERNEL_ERROR_UNKNOWN_THID) << "forgotten when it ended";

  // Id 0 stands for the calling thread.
  ASSERT_EQ(sceKernelReferThreadStatus(0, &info), 0);
  EXPECT_EQ(info.status, PSP_THREAD_RUNNING);
  EXPECT_EQ(info.currentPriority, 32);
  EXPECT_EQ(sceKernelChangeCurrentThreadAttr(0, PSP_THREAD_ATTR_VFPU), 0);
  ASSERT_EQ(sceKernelReferThreadStatus(0, &info), 0);
  EXPECT_EQ(info.attr, PSP_THREAD_ATTR_VFPU);
  // Takes the attribute off again, since the thread that runs the tests lives on after this one.
  EXPECT_EQ(sceKernelChangeCurrentThreadAttr(PSP_THREAD_ATTR_VFPU, 0), 0);

  EXPECT_EQ(sceKernelExitDeleteThread(0), SCE_KERNEL_ERROR_ILLEGAL_THID) << "only kernel threads exit";
  EXPECT_EQ(sceKernelWaitThreadEnd(mine, nullptr), SCE_KERNEL_ERROR_ILLEGAL_THID);
  EXPECT_EQ(sceKernelTerminateDeleteThread(mine), SCE_KERNEL_ERROR_ILLEGAL_THID);
}

// These two lie outside `Shared` and outlive a test, so the test that uses them clears them first.
std::atomic<bool> unwound{false};
std::atomic<bool> pastExit{false};

int exitFromDeepInside(SceSize, void*) {
  // Its destructor runs only if the exit unwinds the stack; ending the thread without unwinding
  // would leave the flag false.
  struct Sentinel {
    ~Sentinel() { unwound = true; }
  } sentinel;
  shared->go.pass();
  // Ends the thread with status 5 from inside the call, so neither the flag below nor the return
  // value 0 is ever reached.
  sceKernelExitDeleteThread(5);
  pastExit = true;
  return 0;
}

TEST(KernelThread, ExitDeleteUnwindsTheThreadAndDeletesIt) {
  Shared s;
  shared = &s;
  unwound = false;
  pastExit = false;
  const SceUID thid = sceKernelCreateThread("exiter", &exitFromDeepInside, 50, 4096, 0, nullptr);
  ASSERT_EQ(sceKernelStartThread(thid, 0, nullptr), 0);
  // Has to exist before the gate opens: the thread deletes itself as it exits, and a wait begun
  // after that would find no such id.
  EndWatcher watcher(thid);
  s.go.open();
  EXPECT_EQ(watcher.result(), 5);
  EXPECT_TRUE(unwound.load());
  EXPECT_FALSE(pastExit.load());
  SceKernelThreadInfo info{};
  EXPECT_EQ(sceKernelReferThreadStatus(thid, &info), SCE_KERNEL_ERROR_UNKNOWN_THID);
}

TEST(KernelThread, WaitingForAnEndCanTimeOut) {
  Shared s;
  shared = &s;
  const SceUID thid = sceKernelCreateThread("slow", &readArgumentLate, 50, 4096, 0, nullptr);
  int argument = 1;
  ASSERT_EQ(sceKernelStartThread(thid, sizeof argument, &argument), 0);
  // The thread is held at the gate, so a wait of 0 microseconds is bound to run out.
  SceUInt timeout = 0;
  EXPECT_EQ(sceKernelWaitThreadEnd(thid, &timeout), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  EXPECT_EQ(timeout, 0u);
  s.go.open();
  // A wait that timed out has no effect on the thread, which still ends normally with 4 + 100.
  EXPECT_EQ(sceKernelWaitThreadEnd(thid, nullptr), 104);
  sceKernelDeleteThread(thid);
}

// Delays until one answers something else; then shows that semaphores still
// work and that the next delay answers at once as well.
int delayUntilTerminated(SceSize, void*) {
  int result;
  // Each delay is 60 seconds long; one that runs its full length answers 0 and is begun again, so
  // only another answer leads out of the loop.
  while ((result = sceKernelDelayThread(60 * 1000 * 1000)) == 0) {
  }
  // Stored before `reached` opens, so the test finds the value in place once its pass() returns.
  shared->seen = result;
  shared->reached.open();
  shared->go.pass();
  shared->secondDelay = sceKernelDelayThread(60 * 1000 * 1000);
  return 9;
}

TEST(KernelThread, TerminatingARunningThreadEndsItAtItsNextStoppingPoint) {
  Shared s;
  shared = &s;
  const SceUID thid = sceKernelCreateThread("victim", &delayUntilTerminated, 50, 4096, 0, nullptr);
  ASSERT_EQ(sceKernelStartThread(thid, 0, nullptr), 0);
  // Comes before the terminate so that the request meets the thread in its first delay.
  waitUntilParked(thid);
  EndWatcher watcher(thid);
  // Answers 0 while the thread is still running: the thread goes on until its entry returns, and
  // is deleted then.
  EXPECT_EQ(sceKernelTerminateDeleteThread(thid), 0);
  ASSERT_EQ(s.reached.pass(), 0);
  EXPECT_EQ(s.seen.load(), SCE_KERNEL_ERROR_THREAD_TERMINATED);
  s.go.open();  // its semaphore wait is served as usual
  // The exit status is the 9 that the entry returned, not the termination error its delays were
  // given.
  EXPECT_EQ(watcher.result(), 9);
  EXPECT_EQ(s.secondDelay.load(), SCE_KERNEL_ERROR_THREAD_TERMINATED);
  SceKernelThreadInfo info{};
  EXPECT_EQ(sceKernelReferThreadStatus(thid, &info), SCE_KERNEL_ERROR_UNKNOWN_THID) << "deleted at its end";
}

// Returns what the sleep answered, so the exit status tells how it ended: 0 for a wake-up, an
// error for a termination.
int sleepOnce(SceSize, void*) { return sceKernelSleepThreadCB(); }

TEST(KernelThread, SleepsUntilAWakeUpIsCounted) {
  // A wake-up counted beforehand is used up at once.
  EXPECT_EQ(sceKernelWakeupThread(0), 0);
  EXPECT_EQ(sceKernelSleepThreadCB(), 0);

  const SceUID sleeper = sceKernelCreateThread("sleeper", &sleepOnce, 50, 4096, 0, nullptr);
  // Before its start the thread is dormant, and a wake-up is refused rather than counted for
  // later.
  EXPECT_EQ(sceKernelWakeupThread(sleeper), SCE_KERNEL_ERROR_DORMANT);
  ASSERT_EQ(sceKernelStartThread(sleeper, 0, nullptr), 0);
  waitUntilParked(sleeper);
  EXPECT_EQ(sceKernelWakeupThread(sleeper), 0);
  EXPECT_EQ(sceKernelWaitThreadEnd(sleeper, nullptr), 0);

  ASSERT_EQ(sceKernelStartThread(sleeper, 0, nullptr), 0);
  waitUntilParked(sleeper);
  EndWatcher watcher(sleeper);
  EXPECT_EQ(sceKernelTerminateDeleteThread(sleeper), 0);
  EXPECT_EQ(watcher.result(), SCE_KERNEL_ERROR_THREAD_TERMINATED) << "a sleep is a stopping point";
}

}  // namespace
