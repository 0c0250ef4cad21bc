/*
 * Keeps owned, counted mutexes under the kernel lock. The lock and try-lock calls go through one
 * helper that takes a free mutex, raises the owner's count or reports that another thread owns it;
 * only the lock calls then wait. An unlock that brings the count to 0 frees the mutex and wakes
 * its waiters, which compete for it again.
 */
#include "platform/kernel/mutex.h"

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/waitable.h"

namespace {

namespace kernel = platform::kernel;

// Owner and count change together under the kernel lock: the owner is 0 exactly when the count is
// 0.
struct Mutex : kernel::Waitable {
  // 0 while free.
  SceUID owner = 0;
  int count = 0;
};

kernel::WaitableTable<Mutex>& mutexes() {
  static auto* table = new kernel::WaitableTable<Mutex>;
  return *table;
}

// 0 when the caller may add `count` now (and does), 1 when another thread
// owns the mutex, else an error. Lock held.
int tryTakeMutex(Mutex& m, SceUID caller, int count) {
  // Callers have already checked that `count` is above 0, so an owned mutex cannot end up with a
  // count of 0.
  if (m.owner == 0) {
    m.owner = caller;
    m.count = count;
    return 0;
  }
  if (m.owner != caller) return 1;
  if (!(m.attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_MUTEX_RECURSIVE;
  // The sum is made in 64 bits because an int could overflow: 0x7FFFFFFF held plus 1 is refused
  // and the count stays as it was.
  if (m.count + static_cast<int64_t>(count) > 0x7FFFFFFF) return SCE_KERNEL_ERROR_MUTEX_LOCK_OVF;
  m.count += count;
  return 0;
}

int lockMutex(SceUID id, int count, SceUInt* timeout, bool callbacks) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::unique_lock<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = mutexes().find(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  // Without the recursive attribute the count can only be 1, so asking for 2 is an error even
  // while the mutex is free.
  if (count > 1 && !(m->attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  kernel::Thread& self = kernel::self();
  const int first = tryTakeMutex(*m, self.id, count);
  // 0 (taken) and the negative errors are final; only 1, another owner, leads to a wait.
  if (first <= 0) return first;
  const int result = kernel::waitOn(
      guard, *m, [&] { return m->owner == 0; }, timeout, callbacks);
  if (result != 0) return result;
  // Waiting only sees the mutex free, it does not take it. With the lock still held, this second
  // call finds no owner and records the caller.
  return tryTakeMutex(*m, self.id, count);
}

}  // namespace

SceUID sceKernelCreateMutex(const char* name, SceUInt attr, int initialCount, SceKernelMutexOptParam*) {
  if (!name || initialCount < 0) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  if (initialCount > 1 && !(attr & PSP_MUTEX_ATTR_ALLOW_RECURSIVE)) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  auto m = std::make_shared<Mutex>();
  m->setName(name);
  m->attr = attr;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  if (initialCount > 0) {
    m->owner = kernel::self().id;
    m->count = initialCount;
  }
  return mutexes().add(std::move(m));
}

int sceKernelDeleteMutex(SceUID id) {
  std::lock_guard<std::mutex> guard(kernel::mutex());
  return mutexes().remove(id) ? 0 : SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
}

int sceKernelLockMutex(SceUID id, int count, SceUInt* timeout) { return lockMutex(id, count, timeout, false); }

int sceKernelLockMutexCB(SceUID id, int count, SceUInt* timeout) { return lockMutex(id, count, timeout, true); }

int sceKernelTryLockMutex(SceUID id, int count) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = mutexes().find(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  const int result = tryTakeMutex(*m, kernel::self().id, count);
  return result == 1 ? SCE_KERNEL_ERROR_MUTEX_LOCKED : result;
}

int sceKernelUnlockMutex(SceUID id, int count) {
  if (count <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  std::lock_guard<std::mutex> guard(kernel::mutex());
  std::shared_ptr<Mutex> m = mutexes().find(id);
  if (!m) return SCE_KERNEL_ERROR_UNKNOWN_MUTEXID;
  if (m->owner != kernel::self().id) return SCE_KERNEL_ERROR_MUTEX_UNLOCKED;
  // With a count of 3, unlocking 2 leaves 1 and the same owner, and wakes nobody; unlocking 4 is
  // refused and changes nothing.
  if (count > m->count) return SCE_KERNEL_ERROR_MUTEX_UNLOCK_UDF;
  m->count -= count;
  if (m->count == 0) {
    m->owner = 0;
    m->wakeWaiters();
  }
  return 0;
}
