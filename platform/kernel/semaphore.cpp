#include "platform/kernel/semaphore.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/errors.h"

namespace {

struct Semaphore {
  std::mutex mutex;
  std::condition_variable changed;
  char name[32] = {};
  SceUInt attr = 0;
  int initCount = 0;
  int count = 0;
  int maxCount = 0;
  int waiting = 0;
  bool deleted = false;
};

std::mutex gTableMutex;
std::map<SceUID, std::shared_ptr<Semaphore>> gTable;
SceUID gNextId = 1;

std::shared_ptr<Semaphore> find(SceUID id) {
  std::lock_guard<std::mutex> lock(gTableMutex);
  auto it = gTable.find(id);
  return it == gTable.end() ? nullptr : it->second;
}

int wait(SceUID id, int signal, SceUInt* timeout) {
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  std::unique_lock<std::mutex> lock(s->mutex);
  if (signal <= 0 || signal > s->maxCount) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  auto ready = [&] { return s->deleted || s->count >= signal; };
  ++s->waiting;
  bool ok = true;
  if (timeout) {
    const auto start = std::chrono::steady_clock::now();
    ok = s->changed.wait_for(lock, std::chrono::microseconds(*timeout), ready);
    const auto used = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const auto left = static_cast<int64_t>(*timeout) - used.count();
    *timeout = ok && left > 0 ? static_cast<SceUInt>(left) : 0;
  } else {
    s->changed.wait(lock, ready);
  }
  --s->waiting;
  if (s->deleted) return SCE_KERNEL_ERROR_WAIT_DELETE;
  if (!ok) return SCE_KERNEL_ERROR_WAIT_TIMEOUT;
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
  std::lock_guard<std::mutex> lock(gTableMutex);
  const SceUID id = gNextId++;
  gTable.emplace(id, std::move(s));
  return id;
}

int sceKernelDeleteSema(SceUID id) {
  std::shared_ptr<Semaphore> s;
  {
    std::lock_guard<std::mutex> lock(gTableMutex);
    auto it = gTable.find(id);
    if (it == gTable.end()) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
    s = std::move(it->second);
    gTable.erase(it);
  }
  std::lock_guard<std::mutex> lock(s->mutex);
  s->deleted = true;
  s->changed.notify_all();
  return 0;
}

int sceKernelSignalSema(SceUID id, int signal) {
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  std::lock_guard<std::mutex> lock(s->mutex);
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  if (s->count + static_cast<int64_t>(signal) > s->maxCount) return SCE_KERNEL_ERROR_SEMA_OVF;
  s->count += signal;
  s->changed.notify_all();
  return 0;
}

int sceKernelWaitSema(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout); }

// Callbacks are served by the thread layer; a waiting thread that has none
// queued behaves exactly like the plain wait.
int sceKernelWaitSemaCB(SceUID id, int signal, SceUInt* timeout) { return wait(id, signal, timeout); }

int sceKernelPollSema(SceUID id, int signal) {
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  std::lock_guard<std::mutex> lock(s->mutex);
  if (signal <= 0) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
  if (s->count < signal) return SCE_KERNEL_ERROR_SEMA_ZERO;
  s->count -= signal;
  return 0;
}

int sceKernelReferSemaStatus(SceUID id, SceKernelSemaInfo* info) {
  std::shared_ptr<Semaphore> s = find(id);
  if (!s) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
  if (!info) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(s->mutex);
  info->size = sizeof *info;
  std::memcpy(info->name, s->name, sizeof info->name);
  info->attr = s->attr;
  info->initCount = s->initCount;
  info->currentCount = s->count;
  info->maxCount = s->maxCount;
  info->numWaitThreads = s->waiting;
  return 0;
}
