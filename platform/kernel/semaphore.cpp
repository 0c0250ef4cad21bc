/*
 * Implements counting semaphores under the kernel lock. A wait blocks until the count covers the
 * requested units and then subtracts them, a poll does so only if they are there at once, and a
 * signal adds units and wakes the waiters. Both wait calls share one helper, and the status call
 * copies the fields out under the same lock.
 */
#include "platform/kernel/semaphore.h"

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/waitable.h"

namespace {

namespace kernel = platform::kernel;

struct Semaphore : kernel::Waitable {
  // Kept only for the status report; the running value is `count`.
  int initCount = 0;
  // Stays between 0 and `maxCount`: creation checks the starting value, signals refuse to pass the
  // maximum, and takers subtract only what is there.
  int count = 0;
  int maxCount = 0;
};

// Never destroyed, so threads that outlive main can still reach it. Callers hold the kernel lock.
kernel::WaitableTable<Semaphore>& semaphores() {
  static auto* table = new kernel::WaitableTable<Semaphore>;
  return *table;
}

int wait(SceUID id, int signal, SceUInt* timeout, bool callbacks) {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = semaphores().find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  // More units than the maximum could never be free together, so such a request is refused instead
  // of waiting forever.
  if (signal <= 0 || signal > s->maxCount) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  const int result = kernel::waitOn(
      lock, *s, [&] { return s->count >= signal; }, timeout, callbacks);
  if (result != 0) return result;
  // Must follow the test without the lock being given up between them, or two waiters could spend
  // the same units and drive the count below 0.
  s->count -= signal;
  return 0;
}

}  // namespace

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initVal, int maxVal, SceKernelSemaOptParam*) {
  if (!name || initVal < 0 || maxVal <= 0 || initVal > maxVal) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto s = std::make_shared<Semaphore>();
  s->setName(name);
  s->attr = attr;
  s->initCount = initVal;
  s->count = initVal;
  s->maxCount = maxVal;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return semaphores().add(std::move(s));
}

int sceKernelDeleteSema(SceUID id) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return semaphores().remove(id) ? 0 : SCE_KERNEL_ERROR_UNKNOWN_SEMID;
}

int sceKernelSignalSema(SceUID id, int signal) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = semaphores().find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  // A signal is added whole or not at all: with a count of 3 and a maximum of 4, a signal of 2
  // fails and the count stays 3. The 64-bit sum keeps a large `signal` from overflowing.
  if (s->count + static_cast<int64_t>(signal) > s->maxCount) return SCE_KERNEL_ERROR_SEMA_OVF;
  s->count += signal;
  // Waiters may want different amounts; each tests its own, so one that wants 3 goes on waiting at
  // a count of 2.
  s->wakeWaiters();
  return 0;
}

int sceKernelWaitSema(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout, false); }

int sceKernelWaitSemaCB(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout, true); }

int sceKernelPollSema(SceUID id, int signal) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = semaphores().find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  // A request above the maximum also ends here, as SCE_KERNEL_ERROR_SEMA_ZERO, whereas the waiting
  // calls answer SCE_KERNEL_ERROR_ILLEGAL_COUNT.
  if (s->count < signal) return SCE_KERNEL_ERROR_SEMA_ZERO;
  s->count -= signal;
  return 0;
}

int sceKernelReferSemaStatus(SceUID id, SceKernelSemaInfo* info) {
  if (!info) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = semaphores().find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  info->size = sizeof *info;
  std::memcpy(info->name, s->name, sizeof info->name);
  info->attr = s->attr;
  info->initCount = s->initCount;
  info->currentCount = s->count;
  info->maxCount = s->maxCount;
  info->numWaitThreads = static_cast<int>(s->waiters.size());
  return 0;
}
