// What the waitable kernel objects (semaphores, event flags, mutexes)
// share: a table of them by id, the threads parked on one, and the wait
// itself. Private to platform/kernel; every call with the kernel lock held.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/kernel_state.h"

namespace platform::kernel {

struct Waitable {
  char name[32] = {};
  SceUInt attr = 0;
  // The threads parked in a wait on it, woken by every change.
  std::vector<Thread*> waiters;
  bool deleted = false;

  // Keeps at most 31 characters of `text`.
  void setName(const char* text);
  void wakeWaiters();
};

// The objects of one kind by id. Made once and never destroyed: threads may
// still use it while static objects are destroyed at exit.
template <typename T>
class WaitableTable {
 public:
  SceUID add(std::shared_ptr<T> object) {
    const SceUID id = newId();
    _objects.emplace(id, std::move(object));
    return id;
  }
  std::shared_ptr<T> find(SceUID id) const {
    auto it = _objects.find(id);
    return it == _objects.end() ? nullptr : it->second;
  }
  // Marks the object deleted, wakes its waiters and forgets it; false for
  // an unknown id.
  bool remove(SceUID id) {
    auto it = _objects.find(id);
    if (it == _objects.end()) return false;
    it->second->deleted = true;
    it->second->wakeWaiters();
    _objects.erase(it);
    return true;
  }

 private:
  std::map<SceUID, std::shared_ptr<T>> _objects;
};

// Parks the calling thread on `object` until `ready` holds (0), the object
// is deleted (SCE_KERNEL_ERROR_WAIT_DELETE) or `timeout` (microseconds, may
// be null) passes (SCE_KERNEL_ERROR_WAIT_TIMEOUT); `timeout` is updated with
// the time left. The caller keeps the object alive.
int waitOn(std::unique_lock<std::mutex>& lock, Waitable& object, const std::function<bool()>& ready, SceUInt* timeout,
           bool callbacks);

}  // namespace platform::kernel
