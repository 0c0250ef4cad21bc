#include "platform/power/exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::power {
namespace {

// 0 while none is registered.
std::atomic<SceUID> gExitCallback{0};
std::atomic<int> gExitStatus{0};

}  // namespace

int requestExit() {
  const SceUID cbid = gExitCallback.load();
  if (cbid == 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  return sceKernelNotifyCallback(cbid, 0);
}

void setExitStatus(int status) { gExitStatus.store(status); }

}  // namespace platform::power

int sceKernelRegisterExitCallback(SceUID cbid) {
  if (cbid <= 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  platform::power::gExitCallback.store(cbid);
  return 0;
}

void sceKernelExitGame() {
  std::fflush(nullptr);
  std::quick_exit(platform::power::gExitStatus.load());
}
