/*
 * Keeps the callbacks in one table by id and runs each on the thread that created it. A
 * notification only raises a count, stores its argument and wakes the owner; the owner later finds
 * its notified entries, from a kernel wait or an explicit check, and calls them with the kernel
 * lock given up. The table is guarded by the kernel lock, which the functions in the kernel
 * namespace expect their caller to hold.
 */
#include "platform/kernel/callback.h"

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel_state.h"

namespace platform::kernel {

namespace {

struct Callback {
  char name[32] = {};
  SceKernelCallbackFunction function = nullptr;
  void* common = nullptr;
  SceUID owner = 0;
  int notifyCount = 0;
  int notifyArg = 0;
};

std::map<SceUID, Callback>& callbacks() {
  // Never destroyed, so threads still running at process exit can use the table.
  static auto* table = new std::map<SceUID, Callback>;
  return *table;
}

// Gives the kernel lock up for a callback's call and takes it again however
// the call ends (it may end the thread).
class Unlocked {
 public:
  explicit Unlocked(std::unique_lock<std::mutex>& lock) : _lock(lock) { _lock.unlock(); }
  ~Unlocked() { _lock.lock(); }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  std::unique_lock<std::mutex>& _lock;
};

}  // namespace

bool hasNotifiedCallbacks(const Thread& owner) {
  for (const auto& [id, callback] : callbacks())
    if (callback.owner == owner.id && callback.notifyCount > 0) return true;
  return false;
}

// Searches from the start again after each call, because the table may change while the lock is
// given up and no iterator could be kept. A callback notified again meanwhile runs again before
// this returns.
int runNotifiedCallbacks(std::unique_lock<std::mutex>& lock, Thread& owner) {
  int ran = 0;
  for (;;) {
    auto it = callbacks().begin();
    while (it != callbacks().end() && !(it->second.owner == owner.id && it->second.notifyCount > 0)) ++it;
    if (it == callbacks().end()) return ran;
    const SceUID id = it->first;
    // Copied and reset before the lock is given up, so notifications during the call count towards
    // the next one. Three notifications with arguments 5, 6 and 7 give one call with count 3 and
    // argument 7.
    Callback called = it->second;
    it->second.notifyCount = 0;
    it->second.notifyArg = 0;
    int result;
    {
      Unlocked unlocked(lock);
      result = called.function(called.notifyCount, called.notifyArg, called.common);
    }
    ++ran;
    // The call may have deleted the callback itself.
    if (result != 0) callbacks().erase(id);
  }
}

void deleteCallbacksOf(SceUID owner) {
  std::erase_if(callbacks(), [owner](const auto& entry) { return entry.second.owner == owner; });
}

}  // namespace platform::kernel

namespace kernel = platform::kernel;

SceUID sceKernelCreateCallback(const char* name, SceKernelCallbackFunction func, void* arg) {
  if (!name || !func) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  const SceUID id = kernel::newId();
  kernel::Callback& callback = kernel::callbacks()[id];
  // The array starts zeroed and at most 31 characters are copied, so the name stays terminated.
  std::strncpy(callback.name, name, sizeof callback.name - 1);
  callback.function = func;
  callback.common = arg;
  callback.owner = kernel::self().id;
  return id;
}

int sceKernelDeleteCallback(SceUID cb) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return kernel::callbacks().erase(cb) ? 0 : SCE_KERNEL_ERROR_UNKNOWN_CBID;
}

int sceKernelNotifyCallback(SceUID cb, int arg) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  auto it = kernel::callbacks().find(cb);
  if (it == kernel::callbacks().end()) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  ++it->second.notifyCount;
  it->second.notifyArg = arg;
  // An owner parked in a callback-checking wait sees the count on waking; otherwise it is found at
  // the next check.
  if (std::shared_ptr<kernel::Thread> owner = kernel::findThread(it->second.owner)) owner->wake.notify_all();
  return 0;
}

int sceKernelCheckCallback() {
  std::unique_lock<std::mutex> lock(kernel::mutex());
  return kernel::runNotifiedCallbacks(lock, kernel::self()) > 0 ? 1 : 0;
}
