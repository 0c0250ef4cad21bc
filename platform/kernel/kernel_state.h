// What the kernel stand-in's threads, semaphores and callbacks share: one
// lock over every kernel object, one id space, and the record of each thread
// that kernel calls have seen. Private to platform/kernel.
//
// Every kernel wait parks the calling thread on its own condition variable
// under the kernel lock; whoever changes what a thread waits for (a signal,
// a wake-up, a notified callback, a termination request) wakes that thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/thread.h"

namespace platform::kernel {

using Clock = std::chrono::steady_clock;

struct Thread {
  enum class State { kDormant, kRunning, kDeleted };

  SceUID id = 0;
  char name[32] = {};
  SceKernelThreadEntry entry = nullptr;
  SceUInt attr = 0;
  int initPriority = 0;
  int currentPriority = 0;
  int stackSize = 0;
  State state = State::kDormant;
  int exitStatus = 0;
  // Counts the ends of runs, so that a waiter sees an end even when the
  // thread has been started again before the waiter woke.
  unsigned int endCount = 0;
  int wakeupCount = 0;
  bool waiting = false;
  // A thread the kernel did not start (the process's main thread, a test's
  // std::thread) known from its first kernel call; it cannot exit through
  // the kernel.
  bool adopted = false;
  // Set by sceKernelTerminateDeleteThread on a running thread: its delays
  // and sleeps answer SCE_KERNEL_ERROR_THREAD_TERMINATED from then on.
  bool terminateRequested = false;
  std::condition_variable wake;
  std::condition_variable ended;
};

// The kernel lock.
std::mutex& mutex();
// A new id, unique among all kernel objects for the process's life. Lock held.
SceUID newId();

// Every thread that is not deleted, by id. Lock held.
std::map<SceUID, std::shared_ptr<Thread>>& threads();
// The calling thread's record; a thread the kernel does not know yet is
// adopted (running, priority 32, no name). Lock held.
Thread& self();
// Makes `thread` the calling host thread's record (the kernel starts it).
void setSelf(Thread* thread);
// The thread with that id (0: the caller), or null. Lock held.
std::shared_ptr<Thread> findThread(SceUID id);
// Deletes the thread: forgets its id and its callbacks and wakes the threads
// waiting for its end. Lock held.
void deleteThread(Thread& thread);

struct WaitOptions {
  // Absolute end of the wait, or none.
  const Clock::time_point* deadline = nullptr;
  // Run the thread's notified callbacks while waiting.
  bool callbacks = false;
  // A delay or sleep: a termination request ends the wait.
  bool stoppingPoint = false;
  // Call the block hook (host_wait.h) before blocking; off for delays, which
  // wait for time to pass rather than for another party.
  bool blockHook = true;
};

// Parks the calling thread until `ready` holds (answers 0), the deadline
// passes (SCE_KERNEL_ERROR_WAIT_TIMEOUT) or, at a stopping point, the thread
// is to be terminated (SCE_KERNEL_ERROR_THREAD_TERMINATED). `lock` holds the
// kernel lock throughout, except while a callback runs.
int wait(std::unique_lock<std::mutex>& lock, Thread& self, const std::function<bool()>& ready,
         const WaitOptions& options);

// The microseconds left until the deadline, 0 once it has passed.
SceUInt remainingMicroseconds(const Clock::time_point& deadline);
// The deadline `microseconds` from now.
Clock::time_point deadlineAfter(SceUInt microseconds);

// Callbacks (callback.cpp). Lock held.
bool hasNotifiedCallbacks(const Thread& owner);
// Runs the owner's notified callbacks on the calling thread, one at a time
// with the kernel lock given up during each call (and taken again even when
// the call ends the thread). Answers how many ran.
int runNotifiedCallbacks(std::unique_lock<std::mutex>& lock, Thread& owner);
// Deletes every callback the thread created (the thread ends).
void deleteCallbacksOf(SceUID owner);

}  // namespace platform::kernel
