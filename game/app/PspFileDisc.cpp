// Disc operations: under the disc lock, waiting for the drive and retrying.
#include "game/app/FileLocks.h"
#include "game/app/PspFileDevices.h"
#include "platform/io/io.h"
#include "platform/io/umd.h"
#include "platform/kernel/mutex.h"

namespace {

// Errors after which trying again cannot help.
constexpr int32_t kReadEndings[] = {static_cast<int32_t>(0x80010009), static_cast<int32_t>(0x8001000E),
                                    static_cast<int32_t>(0x80010013), static_cast<int32_t>(0x80010016),
                                    static_cast<int32_t>(0x8001B001), static_cast<int32_t>(0x8001B003),
                                    static_cast<int32_t>(0x80210002)};
constexpr int32_t kSeekEndings[] = {static_cast<int32_t>(0x80010009), static_cast<int32_t>(0x80010016),
                                    static_cast<int32_t>(0x80010013), static_cast<int32_t>(0x8001000E),
                                    static_cast<int32_t>(0x80210002), static_cast<int32_t>(0x8001B001)};

constexpr SceUInt kDriveWaitMicroseconds = 1000000;

// Runs `operation` under the disc lock: while the drive is not ready it
// waits for it (as long as the retry flag holds, without bound); an error
// that no ending list names is tried again at most kPspDiscErrorRetries times,
// so that a disc that keeps failing ends the operation with its error.
template <size_t N, typename Operation>
int64_t UnderDiscLock(const int32_t (&endings)[N], Operation operation) {
  FileLockState& state = GetFileLockState();
  if (const int error = sceKernelLockMutex(state.discLock, 1, nullptr); error < 0) return error;
  int64_t result = kPspFileErrorNeverReady;
  int failures = 0;
  for (;;) {
    if (sceUmdGetDriveStat() & PSP_UMD_READY) {
      result = operation();
      if (result >= 0 || PspErrorEnds(endings, result)) break;
      if (!state.discRetry.load() || ++failures > kPspDiscErrorRetries) break;
    } else {
      sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, kDriveWaitMicroseconds);
      if (!state.discRetry.load()) break;
    }
  }
  if (const int error = sceKernelUnlockMutex(state.discLock, 1); error < 0) return error;
  return result;
}

}  // namespace

int32_t DiscOpen(tagPspFile& file) {
  sceUmdActivate(1, "disc0:");
  return static_cast<int32_t>(UnderDiscLock(kPspOpenEndings, [&]() -> int64_t {
    file.descriptor = sceIoOpen(file.path, file.openFlags, file.openMode);
    return file.descriptor;
  }));
}

int64_t DiscRead(tagPspFile& file, void* buffer, uint32_t size) {
  return UnderDiscLock(kReadEndings, [&]() -> int64_t { return sceIoRead(file.descriptor, buffer, size); });
}

int32_t DiscReadAsync(tagPspFile& file, void* buffer, uint32_t size) {
  return static_cast<int32_t>(
      UnderDiscLock(kReadEndings, [&]() -> int64_t { return sceIoReadAsync(file.descriptor, buffer, size); }));
}

int64_t DiscSeek(tagPspFile& file, int64_t offset, int32_t whence) {
  return UnderDiscLock(kSeekEndings, [&]() -> int64_t { return sceIoLseek(file.descriptor, offset, whence); });
}
