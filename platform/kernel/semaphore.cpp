#include "platform/kernel/semaphore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_state.h"

namespace {

namespace kernel = platform::kernel;

struct Semaphore {
  char name[32] = {};
  SceUInt attr = 0;
  int initCount = 0;
  int count = 0;
  int maxCount = 0;
  // The threads parked in a wait on it, woken by every change.
  std::vector<kernel::Thread*> waiters;
  bool deleted = false;

  void wakeWaiters() {
    for (kernel::Thread* waiter : waiters) waiter->wake.notify_all();
  }
};

std::map<SceUID, std::shared_ptr<Semaphore>>& semaphores() {
  static auto* table = new std::map<SceUID, std::shared_ptr<Semaphore>>;
  return *table;
}

std::shared_ptr<Semaphore> find(SceUID id) {
  auto it = semaphores().find(id);
  return it == semaphores().end() ? nullptr : it->second;
}

// Keeps the calling thread on the semaphore's list of waiters while it waits,
// however the wait ends (a callback run during it may end the thread).
class Waiting {
 public:
  Waiting(Semaphore& semaphore, kernel::Thread& thread) : _semaphore(semaphore), _thread(thread) {
    _semaphore.waiters.push_back(&_thread);
  }
  ~Waiting() { std::erase(_semaphore.waiters, &_thread); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

 private:
  Semaphore& _semaphore;
  kernel::Thread& _thread;
};

int wait(SceUID id, int signal, SceUInt* timeout, bool callbacks) {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (signal <= 0 || signal > s->maxCount) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  kernel::Thread& self = kernel::self();
  kernel::Clock::time_point deadline;
  kernel::WaitOptions options;
  options.callbacks = callbacks;
  if (timeout) {
    deadline = kernel::deadlineAfter(*timeout);
    options.deadline = &deadline;
  }
  int result;
  {
    Waiting waiting(*s, self);
    result = kernel::wait(lock, self, [&] { return s->deleted || s->count >= signal; }, options);
  }
  if (timeout) *timeout = result == 0 ? kernel::remainingMicroseconds(deadline) : 0;
  if (s->deleted) return SCE_KERNEL_ERROR_WAIT_DELETE;
  if (result != 0) return result;
  s->count -= signal;
  return 0;
}

}  // namespace

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initVal, int maxVal, SceKernelSemaOptParam*) {
  if (!name || initVal < 0 || maxVal <= 0 || initVal > maxVal) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto s = std::make_shared<Semaphore>();
  std::strncpy(s->name, name, sizeof s->name - 1);
  s->attr = attr;
  s->initCount = initVal;
  s->count = initVal;
  s->maxCount = maxVal;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  const SceUID id = kernel::newId();
  semaphores().emplace(id, std::move(s));
  return id;
}

int sceKernelDeleteSema(SceUID id) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  auto it = semaphores().find(id);
  if (it == semaphores().end()) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  it->second->deleted = true;
  it->second->wakeWaiters();
  semaphores().erase(it);
  return 0;
}

int sceKernelSignalSema(SceUID id, int signal) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  if (s->count + static_cast<int64_t>(signal) > s->maxCount) return SCE_KERNEL_ERROR_SEMA_OVF;
  s->count += signal;
  s->wakeWaiters();
  return 0;
}

int sceKernelWaitSema(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout, false); }

int sceKernelWaitSemaCB(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout, true); }

int sceKernelPollSema(SceUID id, int signal) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  if (s->count < signal) return SCE_KERNEL_ERROR_SEMA_ZERO;
  s->count -= signal;
  return 0;
}

int sceKernelReferSemaStatus(SceUID id, SceKernelSemaInfo* info) {
  if (!info) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Semaphore> s = find(id);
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
