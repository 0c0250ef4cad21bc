#include "platform/kernel/mutex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_state.h"

namespace {

namespace kernel = platform::kernel;

struct Mutex {
  char name[32] = {};
  SceUInt attr = 0;
  // 0 while free.
  SceUID owner = 0;
  int count = 0;
  std::vector<kernel::Thread*> waiters;
  bool deleted = false;

  void wakeWaiters() {
    for (kernel::Thread* waiter : waiters) waiter->wake.notify_all();
  }
};

std::map<SceUID, std::shared_ptr<Mutex>>& mutexes() {
  static auto* table = new std::map<SceUID, std::shared_ptr<Mutex>>;
  return *table;
}

std::shared_ptr<Mutex> findMutex(SceUID id) {
  auto it = mutexes().find(id);
  return it == mutexes().end() ? nullptr : it->second;
}

// 0 when the caller may add `count` now (and does), 1 when another thread
// owns the mutex, else an error. Lock held.
int tryTakeMutex(Mutex& m, SceUID caller, int count) {
  if (m.owner == 0) {
    m.owner = caller;
    m.count = count;
    return 0;
  }
  if (m.owner != caller) return 1;
  if (!(m.attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_MUTEX_RECURSIVE;
  if (m.count + static_cast<int64_t>(count) > 0x7FFFFFFF) return SCE_KERNEL_ERROR_MUTEX_LOCK_OVF;
  m.count += count;
  return 0;
}

int lockMutex(SceUID id, int count, SceUInt* timeout, bool callbacks) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::unique_lock<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = findMutex(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  if (count > 1 && !(m->attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  kernel::Thread& self = kernel::self();
  const int first = tryTakeMutex(*m, self.id, count);
  if (first <= 0) return first;
  kernel::Clock::time_point deadline;
  kernel::WaitOptions options;
  options.callbacks = callbacks;
  if (timeout) {
    deadline = kernel::deadlineAfter(*timeout);
    options.deadline = &deadline;
  }
  m->waiters.push_back(&self);
  struct Unlist {
    Mutex& m;
    kernel::Thread* thread;
    ~Unlist() { std::erase(m.waiters, thread); }
  } unlist{*m, &self};
  const int result = kernel::wait(
      guard, self, [&] { return m->deleted || m->owner == 0; }, options);
  if (timeout) *timeout = result == 0 ? kernel::remainingMicroseconds(deadline) : 0;
  if (m->deleted) return SCE_KERNEL_ERROR_WAIT_DELETE;
  if (result != 0) return result;
  return tryTakeMutex(*m, self.id, count);
}

}  // namespace

SceUID sceKernelCreateMutex(const char* name, SceUInt attr, int initialCount, SceKernelMutexOptParam*) {
  if (!name || initialCount < 0) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  if (initialCount > 1 && !(attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  auto m = std::make_shared<Mutex>();
  std::strncpy(m->name, name, sizeof m->name - 1);
  m->attr = attr;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  if (initialCount > 0) {
    m->owner = kernel::self().id;
    m->count = initialCount;
  }
  const SceUID id = kernel::newId();
  mutexes().emplace(id, std::move(m));
  return id;
}

int sceKernelDeleteMutex(SceUID id) {
  std::lock_guard<std::mutex> guard(kernel::mutex());
  auto it = mutexes().find(id);
  if (it == mutexes().end()) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  it->second->deleted = true;
  it->second->wakeWaiters();
  mutexes().erase(it);
  return 0;
}

int sceKernelLockMutex(SceUID id, int count, SceUInt* timeout) { return lockMutex(id, count, timeout, false); }

int sceKernelLockMutexCB(SceUID id, int count, SceUInt* timeout) { return lockMutex(id, count, timeout, true); }

int sceKernelTryLockMutex(SceUID id, int count) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = findMutex(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  const int result = tryTakeMutex(*m, kernel::self().id, count);
  return result == 1 ? SCE_KERNEL_ERROR_MUTEX_LOCKED : result;
}

int sceKernelUnlockMutex(SceUID id, int count) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = findMutex(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  if (m->owner != kernel::self().id) return SCE_KERNEL_ERROR_MUTEX_UNLOCKED;
  if (count > m->count) return SCE_KERNEL_ERROR_MUTEX_UNLOCK_UDF;
  m->count -= count;
  if (m->count == 0) {
    m->owner = 0;
    m->wakeWaiters();
  }
  return 0;
}
