// What the kernel tests share: waiting until a thread is parked in a kernel
// wait, and watching for a thread's end from a waiter parked beforehand (a
// thread that ends deletes itself, after which its id is unknown).
#pragma once

#include <atomic>
#include <thread>

#include "platform/kernel/thread.h"

namespace kernel_test {

// Spins (yielding) until the thread is parked in a kernel wait.
inline void waitUntilParked(SceUID thid) {
  SceKernelThreadInfo info{};
  do {
    std::this_thread::yield();
    info.size = sizeof info;
    if (sceKernelReferThreadStatus(thid, &info) != 0) return;
  } while (info.status != PSP_THREAD_WAITING);
}

// Parks a host thread in sceKernelWaitThreadEnd (thid) at once; result()
// joins it and answers what the wait answered.
class EndWatcher {
 public:
  explicit EndWatcher(SceUID thid) : _thread([this, thid] {
    _id = sceKernelGetThreadId();
    _result = sceKernelWaitThreadEnd(thid, nullptr);
  }) {
    while (_id.load() == 0) std::this_thread::yield();
    waitUntilParked(_id);
  }
  ~EndWatcher() {
    if (_thread.joinable()) _thread.join();
  }
  EndWatcher(const EndWatcher&) = delete;
  EndWatcher& operator=(const EndWatcher&) = delete;

  int result() {
    _thread.join();
    return _result;
  }

 private:
  std::atomic<SceUID> _id{0};
  int _result = 0;
  std::thread _thread;
};

}  // namespace kernel_test
