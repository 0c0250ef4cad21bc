/*
 * Holds the state the kernel shares (its lock, id counter and thread table) and the loop in which
 * threads block. A thread finds its record through self(), which adopts a host thread on first
 * use. A waiting thread parks on its record's wake condition; whoever changes what it waits for
 * notifies that, and the loop tests everything again. The kernel lock must be held around the
 * table, the ids and self(), while WaitQueue's methods take it themselves.
 */
#include "platform/kernel/kernel_state.h"

#include <atomic>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/host_wait.h"

namespace platform::kernel {

namespace {

// Kernel objects live until the process ends: threads the kernel started may
// still run while static objects are destroyed at exit.
struct State {
  std::mutex mutex;
  // Starts at 1 because findThread reads 0 as the calling thread. Threads and callbacks draw from
  // this one counter, so their ids never coincide.
  SceUID nextId = 1;
  std::map<SceUID, std::shared_ptr<Thread>> threads;
};

State& state() {
  static State* instance = new State;
  return *instance;
}

thread_local Thread* tSelf = nullptr;

// The record of a host thread that the kernel adopted, deleted when the host
// thread ends.
struct Adoption {
  std::shared_ptr<Thread> thread;
  // Takes the kernel lock, so an adopted thread must not hold it when it ends. The pointer is null
  // in threads that were never adopted.
  ~Adoption() {
    if (!thread) return;
    std::lock_guard<std::mutex> lock(mutex());
    deleteThread(*thread);
  }
};

thread_local Adoption tAdoption;

// Atomic because setBlockHook stores it without the kernel lock.
std::atomic<BlockHook> gBlockHook{nullptr};

}  // namespace

struct WaitQueue::Waiters {
  std::vector<Thread*> threads;
};

WaitQueue::WaitQueue() : _waiters(std::make_unique<Waiters>()) {}

WaitQueue::~WaitQueue() = default;

int WaitQueue::wait(const std::function<bool()>& ready, bool callbacks) {
  std::unique_lock<std::mutex> lock(mutex());
  Thread& caller = self();
  // Off the list however the wait ends (a callback run during it may end
  // the thread).
  struct Listed {
    std::vector<Thread*>& threads;
    Thread* thread;
    // Runs before `lock` is released, as it was declared later, so the list changes only under the
    // kernel lock.
    ~Listed() { std::erase(threads, thread); }
  } listed{_waiters->threads, &caller};
  listed.threads.push_back(&caller);
  WaitOptions options;
  options.callbacks = callbacks;
  return platform::kernel::wait(lock, caller, ready, options);
}

void WaitQueue::wakeAll() {
  // Taking the lock closes the gap between a waiter's failed test and its parking; without it the
  // notification could fall in between and be lost.
  std::lock_guard<std::mutex> lock(mutex());
  for (Thread* thread : _waiters->threads) thread->wake.notify_all();
}

void setBlockHook(BlockHook hook) { gBlockHook.store(hook); }

std::mutex& mutex() { return state().mutex; }

SceUID newId() { return state().nextId++; }

std::map<SceUID, std::shared_ptr<Thread>>& threads() { return state().threads; }

Thread& self() {
  if (tSelf) return *tSelf;
  auto thread = std::make_shared<Thread>();
  thread->id = newId();
  thread->initPriority = thread->currentPriority = 32;
  thread->state = Thread::State::kRunning;
  thread->adopted = true;
  threads().emplace(thread->id, thread);
  tAdoption.thread = thread;
  tSelf = thread.get();
  return *thread;
}

void setSelf(Thread* thread) { tSelf = thread; }

std::shared_ptr<Thread> findThread(SceUID id) {
  if (id == 0) id = self().id;
  auto it = threads().find(id);
  return it == threads().end() ? nullptr : it->second;
}

// The caller must own a reference to the record: erasing it from the table may drop the last other
// one, and the record is still used afterwards.
void deleteThread(Thread& thread) {
  thread.state = Thread::State::kDeleted;
  threads().erase(thread.id);
  deleteCallbacksOf(thread.id);
  thread.ended.notify_all();
}

// The order of the tests decides the result. Termination comes before the condition, and the
// condition before the deadline, so an expired deadline still answers 0 if the condition holds.
int wait(std::unique_lock<std::mutex>& lock, Thread& self, const std::function<bool()>& ready,
         const WaitOptions& options) {
  self.waiting = true;
  int result;
  bool hook = options.blockHook;
  for (;;) {
    if (options.stoppingPoint && self.terminateRequested) {
      result = SCE_KERNEL_ERROR_THREAD_TERMINATED;
      break;
    }
    if (ready()) {
      result = 0;
      break;
    }
    // The callbacks run with the lock given up and may meet the condition themselves, so the loop
    // starts over. The thread does not count as waiting meanwhile.
    if (options.callbacks && hasNotifiedCallbacks(self)) {
      self.waiting = false;
      runNotifiedCallbacks(lock, self);
      self.waiting = true;
      continue;
    }
    if (options.deadline && Clock::now() >= *options.deadline) {
      result = SCE_KERNEL_ERROR_WAIT_TIMEOUT;
      break;
    }
    if (hook) {
      if (const BlockHook blockHook = gBlockHook.load()) {
        // Checks again afterwards in any case: a wake-up may have come
        // while the lock was given up.
        lock.unlock();
        // Once the hook answers false it is not called again in this wait; the next round parks if
        // nothing has changed.
        hook = blockHook();
        lock.lock();
        continue;
      }
      hook = false;
    }
    // Waking proves nothing by itself: spurious and unrelated wake-ups just lead to another round
    // of tests.
    if (options.deadline)
      self.wake.wait_until(lock, *options.deadline);
    else
      self.wake.wait(lock);
  }
  self.waiting = false;
  return result;
}

SceUInt remainingMicroseconds(const Clock::time_point& deadline) {
  // Rounds towards zero, so 1.9 microseconds left gives 1. A passed deadline gives 0; a direct
  // cast would turn -5 into 4294967291.
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<SceUInt>(left) : 0;
}

Clock::time_point deadlineAfter(SceUInt microseconds) { return Clock::now() + std::chrono::microseconds(microseconds); }

}  // namespace platform::kernel
