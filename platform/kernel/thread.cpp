/*
 * Runs console threads on detached host threads, each described by a shared record in the kernel's
 * table. Creation adds a dormant record; a start marks it running and launches a host thread that
 * calls the entry, and the end of that run makes the record dormant again or deletes it. Other
 * threads learn of the end through the record's state, end count and condition variable, since a
 * detached thread cannot be joined. Delays and sleeps go through the common kernel wait as
 * stopping points, while waiting for a thread's end uses the target's own condition variable.
 */
#include "platform/kernel/thread.h"

#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_state.h"

using platform::kernel::Thread;

namespace {

namespace kernel = platform::kernel;

constexpr int kHighestPriority = 1;
constexpr int kLowestPriority = 126;

bool validPriority(int priority) { return priority >= kHighestPriority && priority <= kLowestPriority; }

// Thrown by sceKernelExitDeleteThread and caught at the bottom of the
// thread, so that the thread's stack is unwound before it ends.
struct ThreadExit {
  int status;
};

// The end of a run: the entry returned or the thread exited. A thread asked
// to terminate, or one that exited, is deleted; one whose entry returned is
// dormant again.
void endRun(const std::shared_ptr<Thread>& thread, int status, bool deleteIt) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  // Status and count are set before any waiter is woken, so a waiter that sees the end also sees
  // this run's status.
  thread->exitStatus = status;
  ++thread->endCount;
  if (deleteIt || thread->terminateRequested) {
    kernel::deleteThread(*thread);
    return;
  }
  thread->state = Thread::State::kDormant;
  thread->ended.notify_all();
}

// Body of the host thread. Both parameters are held by value: the record outlives its removal from
// the table, and the argument bytes last as long as the entry runs.
void run(std::shared_ptr<Thread> thread, std::vector<char> arguments) {
  kernel::setSelf(thread.get());
  int status;
  bool exited = false;
  try {
    // Only ThreadExit is caught around this call; any other exception leaving the entry reaches
    // the top of the host thread and ends the process.
    status = thread->entry(static_cast<SceSize>(arguments.size()), arguments.empty() ? nullptr : arguments.data());
  } catch (const ThreadExit& exit) {
    status = exit.status;
    exited = true;
  }
  endRun(thread, status, exited);
  // Comes after endRun and before `thread` is released, so the raw pointer to the record never
  // dangles.
  kernel::setSelf(nullptr);
}

// Nothing can make the wait ready, so it ends only by the deadline or a termination request. The
// timeout is therefore the normal end and becomes 0; a termination error is passed on.
int delayFor(SceUInt microseconds, bool callbacks) {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  const auto deadline = kernel::deadlineAfter(microseconds);
  kernel::WaitOptions options;
  options.deadline = &deadline;
  options.callbacks = callbacks;
  options.stoppingPoint = true;
  options.blockHook = false;
  const int result = kernel::wait(
      lock, kernel::self(), [] { return false; }, options);
  return result == SCE_KERNEL_ERROR_WAIT_TIMEOUT ? 0 : result;
}

}  // namespace

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam*) {
  if (!name || !entry) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  if (!validPriority(initPriority)) return SCE_KERNEL_ERROR_ILLEGAL_PRIORITY;
  auto thread = std::make_shared<Thread>();
  // Copies at most 31 bytes; the last byte of the zeroed array stays 0, so a longer name is cut
  // but still terminated.
  std::strncpy(thread->name, name, sizeof thread->name - 1);
  thread->entry = entry;
  thread->attr = attr;
  thread->initPriority = thread->currentPriority = initPriority;
  thread->stackSize = stackSize;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  thread->id = kernel::newId();
  kernel::threads().emplace(thread->id, thread);
  return thread->id;
}

int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp) {
  if (arglen > 0 && !argp) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  const char* bytes = static_cast<const char*>(argp);
  // Copied before the start, so the caller may reuse its buffer as soon as this call returns. With
  // a length of 0 the range is empty and `argp` may be null.
  std::vector<char> arguments(bytes, bytes + arglen);
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  if (thread->state != Thread::State::kDormant) return SCE_KERNEL_ERROR_NOT_DORMANT;
  // Set before the host thread exists, so a second start is refused with
  // SCE_KERNEL_ERROR_NOT_DORMANT. The new thread cannot record its end before this call returns,
  // because endRun needs the lock held here.
  thread->state = Thread::State::kRunning;
  thread->currentPriority = thread->initPriority;
  // Wake-ups and a termination request left from an earlier run must not affect this one.
  thread->wakeupCount = 0;
  thread->terminateRequested = false;
  try {
    std::thread(run, thread, std::move(arguments)).detach();
  } catch (const std::system_error&) {
    // No host thread was made, so the record goes back to dormant and can be started again.
    thread->state = Thread::State::kDormant;
    return SCE_KERNEL_ERROR_NO_MEMORY;
  }
  return 0;
}

int sceKernelExitDeleteThread(int status) {
  {
    std::lock_guard<std::mutex> lock(kernel::mutex());
    // An adopted thread has no run() beneath it to catch the exception, so throwing there would
    // end the process.
    if (kernel::self().adopted) return SCE_KERNEL_ERROR_ILLEGAL_THID;
  }
  // Caught in run(), which then has the record deleted instead of made dormant.
  throw ThreadExit{status};
}

int sceKernelTerminateDeleteThread(SceUID thid) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  if (thread.get() == &kernel::self()) return SCE_KERNEL_ERROR_ILLEGAL_THID;
  if (thread->state == Thread::State::kDormant) {
    kernel::deleteThread(*thread);
    return 0;
  }
  // Answering 0 here means the request is made, not that the thread has ended; endRun deletes the
  // record later. The notification lets a parked thread notice the flag.
  thread->terminateRequested = true;
  thread->wake.notify_all();
  return 0;
}

int sceKernelDeleteThread(SceUID thid) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  if (thread->state != Thread::State::kDormant) return SCE_KERNEL_ERROR_NOT_DORMANT;
  kernel::deleteThread(*thread);
  return 0;
}

// Waits on the target's `ended`, not on the caller's own `wake`, so neither callbacks nor a
// termination request for the caller interrupt it. The shared pointer keeps the record readable if
// the target is deleted meanwhile.
int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout) {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  Thread& caller = kernel::self();
  if (thread.get() == &caller) return SCE_KERNEL_ERROR_ILLEGAL_THID;
  const unsigned int endsBefore = thread->endCount;
  // The state alone could miss an end: if the count was 2 and the thread ends and is started again
  // before this waiter wakes, the state is running once more but the count is 3.
  auto ended = [&] { return thread->state != Thread::State::kRunning || thread->endCount != endsBefore; };
  // Makes the caller show as PSP_THREAD_WAITING in status reports for the length of the wait.
  caller.waiting = true;
  bool done = true;
  if (timeout) {
    const auto deadline = kernel::deadlineAfter(*timeout);
    done = thread->ended.wait_until(lock, deadline, ended);
    *timeout = done ? kernel::remainingMicroseconds(deadline) : 0;
  } else {
    thread->ended.wait(lock, ended);
  }
  caller.waiting = false;
  return done ? thread->exitStatus : SCE_KERNEL_ERROR_WAIT_TIMEOUT;
}

SceUID sceKernelGetThreadId() {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return kernel::self().id;
}

int sceKernelChangeThreadPriority(SceUID thid, int priority) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  if (!validPriority(priority)) return SCE_KERNEL_ERROR_ILLEGAL_PRIORITY;
  thread->currentPriority = priority;
  return 0;
}

int sceKernelChangeCurrentThreadAttr(SceUInt clearAttr, SceUInt setAttr) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  Thread& thread = kernel::self();
  // Clearing comes first, so a bit in both masks ends up set: 0x6 with clear 0x3 and set 0x1 gives
  // 0x5.
  thread.attr = (thread.attr & ~clearAttr) | setAttr;
  return 0;
}

int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info) {
  if (!info) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  *info = {};
  info->size = sizeof *info;
  std::memcpy(info->name, thread->name, sizeof info->name);
  info->attr = thread->attr;
  // `waiting` counts only for a running thread; dormant ones report as stopped whatever it holds.
  if (thread->state != Thread::State::kRunning)
    info->status = PSP_THREAD_STOPPED;
  else
    info->status = thread->waiting ? PSP_THREAD_WAITING : PSP_THREAD_RUNNING;
  info->entry = thread->entry;
  info->stackSize = thread->stackSize;
  info->initPriority = thread->initPriority;
  info->currentPriority = thread->currentPriority;
  info->exitStatus = thread->exitStatus;
  info->wakeupCount = thread->wakeupCount;
  return 0;
}

int sceKernelDelayThread(SceUInt delay) { return delayFor(delay, false); }

int sceKernelDelayThreadCB(SceUInt delay) { return delayFor(delay, true); }

// Wake-ups are counted, not just signalled, so one sent before the sleep still satisfies it, and
// two allow two sleeps to end.
int sceKernelSleepThreadCB() {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  Thread& thread = kernel::self();
  kernel::WaitOptions options;
  options.callbacks = true;
  options.stoppingPoint = true;
  const int result = kernel::wait(
      lock, thread, [&] { return thread.wakeupCount > 0; }, options);
  // A sleep ended by a termination request uses up no wake-up.
  if (result == 0) --thread.wakeupCount;
  return result;
}

int sceKernelWakeupThread(SceUID thid) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Thread> thread = kernel::findThread(thid);
  if (!thread) return SCE_KERNEL_ERROR_UNKNOWN_THID;
  // A wake-up for a dormant thread is refused, as a start resets the count anyway.
  if (thread->state != Thread::State::kRunning) return SCE_KERNEL_ERROR_DORMANT;
  ++thread->wakeupCount;
  thread->wake.notify_all();
  return 0;
}
