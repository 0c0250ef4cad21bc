/*
 * Models interrupt masking as one recursive lock and keeps the table of vertical-blank handlers
 * that run under it. Suspending takes the lock or deepens it, and resuming puts an earlier depth
 * back. Changing the table and raising the interrupt both happen in an InterruptsMasked scope, so
 * a thread that releases a handler first waits for a pass of handlers running on another thread.
 */
#include "platform/kernel/interrupts.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/errors.h"

namespace platform::kernel {
namespace {

// The interrupt lock: recursive, and able to tell whether the caller holds
// it, which std::recursive_mutex cannot.
struct InterruptLock {
  // Guards only owner and depth and is held briefly; the interrupt lock itself counts as taken
  // while depth is above 0.
  std::mutex mutex;
  std::condition_variable released;
  std::thread::id owner;
  int depth = 0;
};

InterruptLock& interruptLock() {
  // Lives until the process ends: interrupts may still be raised while
  // static objects are destroyed at exit.
  static auto* instance = new InterruptLock;
  return *instance;
}

struct SubInterrupt {
  SceKernelSubIntrHandler handler = nullptr;
  void* arg = nullptr;
  bool enabled = false;
};

// Guarded by the interrupt lock.
SubInterrupt gVblank[PSP_SUB_INTR_COUNT];

// Has to pass before gVblank is indexed: 15 is the last number accepted.
int checkNumbers(int intno, int no) {
  if (intno != PSP_VBLANK_INT) return SCE_KERNEL_ERROR_ILLEGAL_INTRCODE;
  if (no < 0 || no >= PSP_SUB_INTR_COUNT) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  return 0;
}

int setEnabled(int intno, int no, bool enabled) {
  if (const int error = checkNumbers(intno, no)) return error;
  InterruptsMasked masked;
  SubInterrupt& sub = gVblank[no];
  if (!sub.handler) return SCE_KERNEL_ERROR_NOTFOUND_HANDLER;
  sub.enabled = enabled;
  return 0;
}

}  // namespace

// The answer cannot go stale, since only the calling thread starts or ends its own masking.
bool interruptsMaskedByCaller() {
  InterruptLock& lock = interruptLock();
  std::lock_guard<std::mutex> guard(lock.mutex);
  return lock.depth > 0 && lock.owner == std::this_thread::get_id();
}

int raiseInterrupt(int intno) {
  if (intno != PSP_VBLANK_INT) return 0;
  InterruptsMasked masked;
  int ran = 0;
  // A handler may install, release, enable or disable others (the lock is
  // recursive); each slot is read when its turn comes.
  for (int no = 0; no < PSP_SUB_INTR_COUNT; ++no) {
    // A copy, as the handler may release its own slot while it runs. A handler that enables a
    // higher number sees it run in this pass; a lower one waits for the next interrupt.
    const SubInterrupt sub = gVblank[no];
    if (!sub.handler || !sub.enabled) continue;
    sub.handler(no, sub.arg);
    ++ran;
  }
  return ran;
}

}  // namespace platform::kernel

namespace kernel = platform::kernel;

int sceKernelCpuSuspendIntr() {
  kernel::InterruptLock& lock = kernel::interruptLock();
  std::unique_lock<std::mutex> guard(lock.mutex);
  const std::thread::id self = std::this_thread::get_id();
  // Answers the depth before the increment. A first call answers 0 and a nested one 1, leaving
  // depth 2; resuming with 1 and then 0 unwinds them.
  if (lock.depth > 0 && lock.owner == self) return lock.depth++;
  lock.released.wait(guard, [&] { return lock.depth == 0; });
  lock.owner = self;
  lock.depth = 1;
  return 0;
}

void sceKernelCpuResumeIntr(int flags) {
  kernel::InterruptLock& lock = kernel::interruptLock();
  std::lock_guard<std::mutex> guard(lock.mutex);
  // At depth 2 only 0 and 1 are accepted, and 0 drops both levels at once.
  if (lock.depth == 0 || lock.owner != std::this_thread::get_id() || flags < 0 || flags >= lock.depth) return;
  lock.depth = flags;
  if (flags == 0) {
    lock.owner = std::thread::id();
    // One is enough: only one waiter can take the lock, and its own release wakes the next.
    lock.released.notify_one();
  }
}

int sceKernelRegisterSubIntrHandler(int intno, int no, SceKernelSubIntrHandler handler, void* arg) {
  if (const int error = kernel::checkNumbers(intno, no)) return error;
  if (!handler) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  kernel::InterruptsMasked masked;
  kernel::SubInterrupt& sub = kernel::gVblank[no];
  if (sub.handler) return SCE_KERNEL_ERROR_FOUND_HANDLER;
  sub = {handler, arg, false};
  return 0;
}

int sceKernelReleaseSubIntrHandler(int intno, int no) {
  if (const int error = kernel::checkNumbers(intno, no)) return error;
  kernel::InterruptsMasked masked;
  kernel::SubInterrupt& sub = kernel::gVblank[no];
  if (!sub.handler) return SCE_KERNEL_ERROR_NOTFOUND_HANDLER;
  // Clears the enabled mark as well as the handler and its argument.
  sub = {};
  return 0;
}

int sceKernelEnableSubIntr(int intno, int no) { return kernel::setEnabled(intno, no, true); }

int sceKernelDisableSubIntr(int intno, int no) { return kernel::setEnabled(intno, no, false); }
