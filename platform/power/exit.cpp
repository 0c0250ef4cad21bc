/*
 * Passes exit requests to the one registered callback and ends the process. A request from the
 * holding thread only sets a flag, which deliverHeldExit later turns into the notification.
 */
#include "platform/power/exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::power {
namespace {

// 0 while none is registered.
std::atomic<SceUID> gExitCallback{0};
// The thread whose requests are held (none: a default id), and whether one is.
std::atomic<std::thread::id> gHolder{};
std::atomic<bool> gHeld{false};
std::atomic<int> gExitStatus{0};

}  // namespace

int requestExit() {
  const SceUID cbid = gExitCallback.load();
  if (cbid == 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  // Before holdExitRequests the holder is a default id, which equals no running thread's.
  if (gHolder.load() == std::this_thread::get_id()) {
    gHeld = true;
    return 0;
  }
  return sceKernelNotifyCallback(cbid, 0);
}

void holdExitRequests() { gHolder = std::this_thread::get_id(); }

bool deliverHeldExit() {
  // Reads and clears in one step, so several held requests become one notification.
  if (!gHeld.exchange(false)) return false;
  const SceUID cbid = gExitCallback.load();
  return cbid != 0 && sceKernelNotifyCallback(cbid, 0) == 0;
}

void setExitStatus(int status) { gExitStatus.store(status); }

}  // namespace platform::power

int sceKernelRegisterExitCallback(SceUID cbid) {
  if (cbid <= 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  platform::power::gExitCallback.store(cbid);
  return 0;
}

void sceKernelExitGame() {
  // quick_exit does not flush the standard streams itself.
  std::fflush(nullptr);
  std::quick_exit(platform::power::gExitStatus.load());
}
