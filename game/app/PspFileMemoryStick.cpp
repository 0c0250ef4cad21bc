// Memory-stick operations: under the memory-stick lock; an eject closes the
// file (MemoryStickCallback) and the next read or seek reopens it at the
// kept position.
#include "game/app/FileLocks.h"
#include "game/app/MemoryStick.h"
#include "game/app/PspFileDevices.h"
#include "game/app/SystemCallbacks.h"
#include "platform/io/io.h"
#include "platform/io/memory_stick.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/event_flag.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/thread.h"

namespace {

// A read failing with one of these ends at once. Other errors repeat in StickOperation while the
// retry flag holds, with no limit on the count, unlike the disc's.
constexpr int32_t kReadEndings[] = {static_cast<int32_t>(0x80010009), static_cast<int32_t>(0x8001000E),
                                    static_cast<int32_t>(0x80010013), static_cast<int32_t>(0x80010016),
                                    static_cast<int32_t>(0x8001B001), static_cast<int32_t>(0x8001B003)};
// The read's list without 0x8001B003, so a seek failing with that error is tried again.
constexpr int32_t kSeekEndings[] = {static_cast<int32_t>(0x80010009), static_cast<int32_t>(0x80010016),
                                    static_cast<int32_t>(0x80010013), static_cast<int32_t>(0x8001000E),
                                    static_cast<int32_t>(0x8001B001)};

constexpr SceUInt kStickWaitMicroseconds = 1000000;
constexpr SceUInt kStickInserted = 1;
constexpr const char* kCallbackName = "SceMainSampleMsIo";

// The kernel hands back the pointer given in WatchStick, so the file object must stay at its
// address until DropCallback.
int KernelCallback(int, int event, void* file) { return MemoryStickCallback(event, static_cast<tagPspFile*>(file)); }

// Holds the memory-stick lock for one operation.
class StickLock {
 public:
  StickLock() : _error(sceKernelLockMutex(GetFileLockState().msLock, 1, nullptr)) {}
  ~StickLock() {
    // Unlocks only a lock that was taken; after a failed constructor there is nothing to give
    // back.
    if (_error >= 0) sceKernelUnlockMutex(GetFileLockState().msLock, 1);
  }
  StickLock(const StickLock&) = delete;
  StickLock& operator=(const StickLock&) = delete;
  int error() const { return _error < 0 ? _error : 0; }

 private:
  int _error;
};

// Unregisters and deletes the file's event callback.
void DropCallback(tagPspFile& file) {
  if (file.msCallback < 0) return;
  SceUID cb = file.msCallback;
  // The call takes the callback's id by address. Unregistering comes first, while the id still
  // names a live callback.
  sceIoDevctl("fatms0:", PSP_MS_DEVCTL_UNREGISTER_CALLBACK, &cb, sizeof cb, nullptr, 0);
  sceKernelDeleteCallback(cb);
  file.msCallback = -1;
}

void CloseDescriptor(tagPspFile& file) {
  if (file.descriptor >= 0) sceIoClose(file.descriptor);
  // -1 is what makes Reopen act. The kept position is left alone here, since Reopen seeks to it.
  file.descriptor = -1;
}

// Creates and registers the file's event callback and records whether a
// stick is in: 0 or the error.
int32_t WatchStick(tagPspFile& file) {
  const SceUID cb = sceKernelCreateCallback(kCallbackName, &KernelCallback, &file);
  if (cb < 0) return cb;
  // Stored before the registration, so that if that fails MemoryStickOpen can still delete the
  // callback through DropCallback.
  file.msCallback = cb;
  SceUID arg = cb;
  if (const int error = sceIoDevctl("fatms0:", PSP_MS_DEVCTL_REGISTER_CALLBACK, &arg, sizeof arg, nullptr, 0);
      error < 0)
    return error;
  // Gives the bit that MemoryStickOpen polls its first value from the stick's present state;
  // MemoryStickCallback changes it afterwards.
  const int32_t flag = GetFileLockState().msFlag;
  return IsMemoryStickReady() ? sceKernelSetEventFlag(flag, kStickInserted)
                              : sceKernelClearEventFlag(flag, ~kStickInserted);
}

// Opens a file closed by an eject again at the kept position: 0 or the error.
int64_t Reopen(tagPspFile& file) {
  if (file.descriptor >= 0) return 0;
  const SceUID fd = sceIoOpen(file.path, file.openFlags, file.openMode);
  if (fd < 0) return fd;
  file.descriptor = fd;
  const SceOff back = sceIoLseek(fd, file.position, PSP_SEEK_SET);
  return back < 0 ? back : 0;
}

// The loop of read, asynchronous read and seek: serve callbacks (an eject
// closes the file), reopen, try; ending errors and success end it, others
// repeat while the memory-stick retry flag is set.
template <size_t N, typename Operation>
int64_t StickOperation(tagPspFile& file, const int32_t (&endings)[N], Operation operation) {
  // Held through all the tries, until the function returns.
  StickLock lock;
  if (lock.error()) return lock.error();
  int64_t result;
  for (;;) {
    // This thread's pending callbacks run inside this call, so an eject shows as a closed
    // descriptor to Reopen just below.
    sceKernelCheckCallback();
    result = Reopen(file);
    // A failed reopen ends the operation whatever the retry flag says; only the operation's own
    // errors are repeated.
    if (result < 0) break;
    result = operation();
    if (result >= 0 || PspErrorEnds(endings, result) || !GetFileLockState().msRetry.load()) break;
  }
  return result;
}

}  // namespace

// Takes no lock: when it is served from StickOperation or MemoryStickOpen, that caller already
// holds it. Other events change nothing and answer 0.
int32_t MemoryStickCallback(int32_t event, tagPspFile* file) {
  if (!file) return kPspFileErrorArgument;
  const int32_t flag = GetFileLockState().msFlag;
  if (event == PSP_MS_CB_INSERTED) {
    sceKernelSetEventFlag(flag, kStickInserted);
  } else if (event == PSP_MS_CB_EJECTED) {
    CloseDescriptor(*file);
    // The kernel ANDs the flag with this mask, so ~1 clears bit 0 and keeps the others.
    sceKernelClearEventFlag(flag, ~kStickInserted);
  }
  return 0;
}

bool IsMemoryStickReady() {
  // While suspending, the device is not asked and the stick counts as present, so WatchStick would
  // then set the inserted bit.
  if (IsSuspending()) return true;
  int state = 0;
  return sceIoDevctl("fatms0:", PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &state, sizeof state) >= 0 &&
         state == PSP_MS_CB_INSERTED;
}

// Registers the callback if the file has none, then polls the inserted bit and opens once it is
// set, holding the lock throughout. With the retry flag clear there is a single pass, which
// answers kPspFileErrorNeverReady if the bit was not set.
int32_t MemoryStickOpen(tagPspFile& file) {
  StickLock lock;
  if (lock.error()) return lock.error();
  if (file.msCallback < 0) {
    if (const int32_t error = WatchStick(file); error < 0) {
      // Both helpers accept a half-made state: DropCallback does nothing if the creation itself
      // failed.
      CloseDescriptor(file);
      DropCallback(file);
      return error;
    }
  }
  int32_t result = kPspFileErrorNeverReady;
  for (;;) {
    SceUInt bits = 0;
    sceKernelPollEventFlag(GetFileLockState().msFlag, kStickInserted, PSP_EVENT_WAITOR, &bits);
    if (!(bits & kStickInserted)) {
      // The CB form serves callbacks during the wait. A plain delay would leave the insert event
      // undelivered, and this loop would not see its bit set.
      sceKernelDelayThreadCB(kStickWaitMicroseconds);
    } else {
      result = sceIoOpen(file.path, file.openFlags, file.openMode);
      if (result >= 0 || PspErrorEnds(kPspOpenEndings, result)) {
        // An ending error is stored too; being negative, it marks the file closed.
        file.descriptor = result;
        break;
      }
    }
    if (!GetFileLockState().msRetry.load()) break;
  }
  return result;
}

int32_t MemoryStickClose(tagPspFile& file) {
  StickLock lock;
  if (lock.error()) return lock.error();
  CloseDescriptor(file);
  // Must happen before the file object goes away, because the callback holds its address.
  DropCallback(file);
  return 0;
}

// The lambda reads the descriptor at each try, so a try after a reopen uses the new one. The kept
// position is not moved here.
int64_t MemoryStickRead(tagPspFile& file, void* buffer, uint32_t size) {
  return StickOperation(file, kReadEndings, [&]() -> int64_t { return sceIoRead(file.descriptor, buffer, size); });
}

// The lock covers starting the read, not the transfer, which may still run when this returns.
int32_t MemoryStickReadAsync(tagPspFile& file, void* buffer, uint32_t size) {
  return static_cast<int32_t>(
      StickOperation(file, kReadEndings, [&]() -> int64_t { return sceIoReadAsync(file.descriptor, buffer, size); }));
}

int64_t MemoryStickSeek(tagPspFile& file, int64_t offset, int32_t whence) {
  return StickOperation(file, kSeekEndings, [&]() -> int64_t { return sceIoLseek(file.descriptor, offset, whence); });
}
