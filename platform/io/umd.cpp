#include "platform/io/umd.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/io/devices.h"
#include "platform/io/faults.h"
#include "platform/io/file_system.h"
#include "platform/kernel/errors.h"

namespace platform::io::detail {

namespace {

struct Drive {
  std::mutex mutex;
  // Woken whenever the disc goes in or out or the drive is (de)activated.
  std::condition_variable changed;
  bool activated = false;
};

Drive& drive() {
  static Drive theDrive;
  return theDrive;
}

// Lock held.
int stateLocked(const Drive& theDrive) {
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
    theDrive.activated = false;
  }
  theDrive.changed.notify_all();
}

void driveChanged() {
  Drive& theDrive = drive();
  // Taking the lock orders the change before any waiter's next look.
  { std::lock_guard<std::mutex> lock(theDrive.mutex); }
  theDrive.changed.notify_all();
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
  return platform::io::detail::isDriveNeverReady() && (stat & ~PSP_UMD_READY) == 0;
}

int sceUmdWaitDriveStat(int stat) {
  auto& theDrive = drive();
  std::unique_lock<std::mutex> lock(theDrive.mutex);
  if ((platform::io::detail::stateLocked(theDrive) & stat) == 0 && waitIsHopeless(stat))
    return SCE_KERNEL_ERROR_WAIT_TIMEOUT;
  theDrive.changed.wait(lock, [&] { return (platform::io::detail::stateLocked(theDrive) & stat) != 0; });
  return 0;
}

int sceUmdWaitDriveStatWithTimer(int stat, SceUInt timeout) {
  auto& theDrive = drive();
  std::unique_lock<std::mutex> lock(theDrive.mutex);
  const bool reached = theDrive.changed.wait_for(lock, std::chrono::microseconds(timeout), [&] {
    return (platform::io::detail::stateLocked(theDrive) & stat) != 0;
  });
  return reached ? 0 : SCE_KERNEL_ERROR_WAIT_TIMEOUT;
}
