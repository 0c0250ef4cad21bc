/*
 * Reports the disc drive's state and lets threads wait for it. The state is not stored:
 * stateLocked works it out from the disc's presence, the activation flag and the fault setting
 * each time it is asked. Calls that change something do so under the drive's lock and then wake
 * all waiters, which test the state again; driveChanged also passes the new state to the
 * registered callback.
 */
#include "platform/io/umd.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/io/devices.h"
#include "platform/io/faults.h"
#include "platform/io/file_system.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::io::detail {

namespace {

struct Drive {
  std::mutex mutex;
  // Woken whenever the disc goes in or out or the drive is (de)activated.
  std::condition_variable changed;
  bool activated = false;
  // Counts sceUmdCancelWaitDriveStat calls: a wait that sees it move ends.
  unsigned int cancels = 0;
  // The callback registered for drive events, 0 when none.
  SceUID callback = 0;
};

Drive& drive() {
  static Drive theDrive;
  return theDrive;
}

// Lock held.
int stateLocked(const Drive& theDrive) {
  // Without a disc the activation flag has no effect, but it is kept, so a disc put back into an
  // activated drive can read as ready at once.
  if (!isDiscInserted()) return PSP_UMD_NOT_PRESENT;
  const bool ready = theDrive.activated && !platform::io::detail::isDriveNeverReady();
  return PSP_UMD_PRESENT | PSP_UMD_INITED | (ready ? PSP_UMD_READY : 0);
}

bool isDiscDrive(int mode, const char* name) { return mode == 1 && name && std::strcmp(name, "disc0:") == 0; }

}  // namespace

void resetDrive() {
  Drive& theDrive = drive();
  {
    std::lock_guard<std::mutex> lock(theDrive.mutex);
    // `cancels` is left alone here, as moving or clearing it would end running waits as cancelled.
    theDrive.activated = false;
    theDrive.callback = 0;
  }
  theDrive.changed.notify_all();
}

void driveChanged() {
  Drive& theDrive = drive();
  SceUID callback;
  int state;
  // Taking the lock orders the change before any waiter's next look.
  {
    std::lock_guard<std::mutex> lock(theDrive.mutex);
    // Both values are copied so that the kernel is called without the drive's lock; a callback
    // that asks for the drive's state would otherwise block on it.
    callback = theDrive.callback;
    state = stateLocked(theDrive);
  }
  theDrive.changed.notify_all();
  if (callback != 0) sceKernelNotifyCallback(callback, state);
}

}  // namespace platform::io::detail

using platform::io::detail::drive;

int sceUmdCheckMedium() { return platform::io::isDiscInserted() ? 1 : 0; }

int sceUmdActivate(int mode, const char* driveName) {
  if (!platform::io::detail::isDiscDrive(mode, driveName)) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto& theDrive = drive();
  {
    std::lock_guard<std::mutex> lock(theDrive.mutex);
    theDrive.activated = true;
  }
  theDrive.changed.notify_all();
  return 0;
}

int sceUmdDeactivate(int mode, const char* driveName) {
  if (!platform::io::detail::isDiscDrive(mode, driveName)) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto& theDrive = drive();
  {
    std::lock_guard<std::mutex> lock(theDrive.mutex);
    theDrive.activated = false;
  }
  theDrive.changed.notify_all();
  return 0;
}

int sceUmdGetDriveStat() {
  auto& theDrive = drive();
  std::lock_guard<std::mutex> lock(theDrive.mutex);
  return platform::io::detail::stateLocked(theDrive);
}

// A drive that never gets ready ends a wait that only readiness could end.
static bool waitIsHopeless(int stat) {
  // True when `stat` holds nothing besides PSP_UMD_READY. With PSP_UMD_PRESENT asked for as well,
  // an inserted disc could still end the wait.
  return platform::io::detail::isDriveNeverReady() && (stat & ~PSP_UMD_READY) == 0;
}

int sceUmdWaitDriveStat(int stat) {
  auto& theDrive = drive();
  std::unique_lock<std::mutex> lock(theDrive.mutex);
  // A state already reached goes on to the wait below, which then returns at once.
  if ((platform::io::detail::stateLocked(theDrive) & stat) == 0 && waitIsHopeless(stat))
    return SCE_KERNEL_ERROR_WAIT_TIMEOUT;
  // A counter rather than a flag lets one cancel end all waits begun before it, while a wait begun
  // later takes the new number and is not affected.
  const unsigned int cancels = theDrive.cancels;
  // One of the bits in `stat` is enough. The test also covers wakeups without cause.
  theDrive.changed.wait(
      lock, [&] { return theDrive.cancels != cancels || (platform::io::detail::stateLocked(theDrive) & stat) != 0; });
  return theDrive.cancels != cancels ? SCE_KERNEL_ERROR_WAIT_CANCEL : 0;
}

int sceUmdWaitDriveStatWithTimer(int stat, SceUInt timeout) {
  auto& theDrive = drive();
  std::unique_lock<std::mutex> lock(theDrive.mutex);
  const unsigned int cancels = theDrive.cancels;
  // The condition is tested before sleeping, so a timeout of 0 simply checks the state. The
  // timeout is in microseconds.
  const bool reached = theDrive.changed.wait_for(lock, std::chrono::microseconds(timeout), [&] {
    return theDrive.cancels != cancels || (platform::io::detail::stateLocked(theDrive) & stat) != 0;
  });
  // A cancel takes precedence, even if the state was reached too.
  if (theDrive.cancels != cancels) return SCE_KERNEL_ERROR_WAIT_CANCEL;
  return reached ? 0 : SCE_KERNEL_ERROR_WAIT_TIMEOUT;
}

int sceUmdCancelWaitDriveStat() {
  auto& theDrive = drive();
  {
    std::lock_guard<std::mutex> lock(theDrive.mutex);
    ++theDrive.cancels;
  }
  theDrive.changed.notify_all();
  return 0;
}

int sceUmdRegisterUMDCallBack(SceUID cbid) {
  if (cbid <= 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  auto& theDrive = drive();
  std::lock_guard<std::mutex> lock(theDrive.mutex);
  // There is room for one callback; a new one replaces the last.
  theDrive.callback = cbid;
  return 0;
}

int sceUmdUnRegisterUMDCallBack(SceUID cbid) {
  auto& theDrive = drive();
  std::lock_guard<std::mutex> lock(theDrive.mutex);
  // Without the first test, an id of 0 would match the 0 that stands for no callback and count as
  // a success.
  if (cbid <= 0 || theDrive.callback != cbid) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  theDrive.callback = 0;
  return 0;
}
