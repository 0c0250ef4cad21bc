/*
 * Makes and removes the kernel objects that guard disc and memory-stick access, and holds their
 * ids in one program-wide state. InitFileLocks stores the ids and sets the lockState bits only
 * once all three objects exist; TermFileLocks goes by those bits, so it does nothing after a
 * failed start or when called again.
 */
#include "game/app/FileLocks.h"

#include "platform/io/umd.h"
#include "platform/kernel/event_flag.h"
#include "platform/kernel/mutex.h"

namespace {

constexpr int32_t kDiscLockMade = 0x1;
constexpr int32_t kMemoryStickLockMade = 0x100;
// Waiters of both devices share the locks (several threads may wait).
constexpr int kLockAttributes = 0x200;
constexpr const char* kDiscLockName = "SceMainSampleUmdIo";
constexpr const char* kMemoryStickLockName = "SceMainSampleMsIo";

}  // namespace

FileLockState& GetFileLockState() {
  static FileLockState state;
  return state;
}

int32_t InitFileLocks() {
  FileLockState& state = GetFileLockState();
  const SceUID discLock = sceKernelCreateMutex(kDiscLockName, kLockAttributes, 0, nullptr);
  if (discLock < 0) return discLock;
  // The flag starts with bit 0 set, so a stick counts as present from the start.
  const SceUID msFlag = sceKernelCreateEventFlag(kMemoryStickLockName, kLockAttributes, 1, nullptr);
  if (msFlag < 0) {
    sceKernelDeleteMutex(discLock);
    return msFlag;
  }
  const SceUID msLock = sceKernelCreateMutex(kMemoryStickLockName, kLockAttributes, 0, nullptr);
  if (msLock < 0) {
    sceKernelDeleteEventFlag(msFlag);
    sceKernelDeleteMutex(discLock);
    return msLock;
  }
  state.discLock = discLock;
  state.discRetry = 1;
  state.msFlag = msFlag;
  state.msLock = msLock;
  state.lockState |= kDiscLockMade | kMemoryStickLockMade;
  return 0;
}

int32_t TermFileLocks() {
  FileLockState& state = GetFileLockState();
  if (state.lockState & kMemoryStickLockMade) {
    // Cleared before the lock is waited for: the wait below has no timeout, and a holder that
    // keeps retrying would prolong it.
    state.msRetry = 0;
    sceKernelLockMutex(state.msLock, 1, nullptr);
    sceKernelDeleteMutex(state.msLock);
    sceKernelDeleteEventFlag(state.msFlag);
    state.msLock = state.msFlag = -1;
    state.lockState &= ~kMemoryStickLockMade;
  }
  if (state.lockState & kDiscLockMade) {
    state.discRetry = 0;
    // Ends a wait for the drive, which could otherwise hold the mutex taken next.
    sceUmdCancelWaitDriveStat();
    sceKernelLockMutex(state.discLock, 1, nullptr);
    sceKernelDeleteMutex(state.discLock);
    state.discLock = -1;
    state.lockState &= ~kDiscLockMade;
  }
  return 0;
}

void StopFileRetries() {
  FileLockState& state = GetFileLockState();
  state.discRetry = 0;
  state.msRetry = 0;
}
