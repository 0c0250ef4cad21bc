/*
 * Gives host, disc and memory-stick files one interface, choosing the device by the path's prefix
 * on each call. Host files go straight to the system's calls, the others to their device's
 * functions. PspFileOpen must come first, as it stores the path and resets the position that the
 * rest rely on. Synchronous calls update the position at once; an asynchronous read only marks
 * itself pending, and the wait or poll that sees it complete moves the position.
 */
#include "game/app/PspFile.h"

#include <cstring>

#include "game/app/PspFileDevices.h"
#include "platform/io/io.h"
#include "platform/kernel/callback.h"

// The match is case-sensitive and includes the colon. The path must not be null; the callers here
// check that first.
PspDevice PspDeviceOf(const char* path) {
  struct Prefix {
    const char* text;
    PspDevice device;
  };
  static constexpr Prefix kPrefixes[] = {
      {"host0:", PspDevice::kHost}, {"disc0:", PspDevice::kDisc}, {"ms0:", PspDevice::kMemoryStick}};
  for (const Prefix& prefix : kPrefixes)
    if (std::strncmp(path, prefix.text, std::strlen(prefix.text)) == 0) return prefix.device;
  return PspDevice::kNone;
}

namespace {

// The checks before a read or seek: 0 to go on, else the error.
int32_t CheckUse(const tagPspFile* file, const void* buffer, bool needsBuffer) {
  if (!file || !file->path || (needsBuffer && !buffer)) return kPspFileErrorArgument;
  const PspDevice device = PspDeviceOf(file->path);
  if (device == PspDevice::kNone) return kPspFileErrorNoDevice;
  // A memory-stick file may go on without a descriptor; its own functions deal with that.
  if (file->descriptor < 0 && device != PspDevice::kMemoryStick) return kPspFileErrorNotOpen;
  return 0;
}

// The completed operation's effect on the kept position.
void ApplyPending(tagPspFile& file, int64_t result) {
  // A read adds its byte count, while a seek's result is itself the new position: from 100, a read
  // of 50 gives 150 and a seek result of 50 gives 50. A failed operation changes nothing but the
  // mark.
  if (file.pending == kPspFilePendingRead && result > 0) file.position += result;
  if (file.pending == kPspFilePendingSeek && result >= 0) file.position = result;
  file.pending = kPspFilePendingNone;
}

}  // namespace

int32_t PspFileOpen(tagPspFile* file, const char* path, int32_t flags, int32_t mode) {
  if (!file || !path) return kPspFileErrorArgument;
  file->openFlags = flags;
  file->openMode = mode;
  // Only the pointer is kept, and later calls read the prefix through it, so the text must outlive
  // the file's use.
  file->path = path;
  file->position = 0;
  file->pending = kPspFilePendingNone;
  file->msCallback = -1;
  int32_t result;
  switch (PspDeviceOf(path)) {
    case PspDevice::kHost:
      result = sceIoOpen(path, flags, mode);
      file->descriptor = result;
      break;
    case PspDevice::kDisc:
      result = DiscOpen(*file);
      break;
    case PspDevice::kMemoryStick:
      result = MemoryStickOpen(*file);
      break;
    default:
      result = kPspFileErrorNoDevice;
      break;
  }
  // The caller gets the error of the open; the result of this close is dropped.
  if (result < 0) PspFileClose(file);
  return result;
}

int32_t PspFileClose(tagPspFile* file) {
  if (!file || !file->path) return kPspFileErrorArgument;
  switch (PspDeviceOf(file->path)) {
    case PspDevice::kHost:
    case PspDevice::kDisc: {
      int32_t result = 0;
      if (file->descriptor >= 0) result = sceIoClose(file->descriptor);
      // The path stays set, so closing a host or disc file again finds -1 and answers 0.
      file->descriptor = -1;
      return result;
    }
    case PspDevice::kMemoryStick:
      return MemoryStickClose(*file);
    default:
      return kPspFileErrorNoDevice;
  }
}

int64_t PspFileRead(tagPspFile* file, void* buffer, uint32_t size) {
  if (const int32_t error = CheckUse(file, buffer, true)) return error;
  int64_t result;
  switch (PspDeviceOf(file->path)) {
    case PspDevice::kHost:
      result = sceIoRead(file->descriptor, buffer, size);
      break;
    case PspDevice::kDisc:
      result = DiscRead(*file, buffer, size);
      break;
    case PspDevice::kMemoryStick:
      result = MemoryStickRead(*file, buffer, size);
      break;
    default:
      return kPspFileErrorNoDevice;
  }
  // Moves by what was read, not by what was asked: 100 bytes left of a 2,048-byte request add 100.
  if (result > 0) file->position += result;
  return result;
}

int32_t PspFileReadAsync(tagPspFile* file, void* buffer, uint32_t size) {
  if (const int32_t error = CheckUse(file, buffer, true)) return error;
  int32_t result;
  switch (PspDeviceOf(file->path)) {
    case PspDevice::kHost:
      result = sceIoReadAsync(file->descriptor, buffer, size);
      break;
    case PspDevice::kDisc:
      result = DiscReadAsync(*file, buffer, size);
      break;
    case PspDevice::kMemoryStick:
      result = MemoryStickReadAsync(*file, buffer, size);
      break;
    default:
      return kPspFileErrorNoDevice;
  }
  // The position waits for PspFileWaitAsync or PspFilePollAsync. Until one reports the end, the
  // buffer must stay valid.
  if (result >= 0) file->pending = kPspFilePendingRead;
  return result;
}

int64_t PspFileSeek(tagPspFile* file, int64_t offset, int32_t whence) {
  if (const int32_t error = CheckUse(file, nullptr, false)) return error;
  int64_t result;
  switch (PspDeviceOf(file->path)) {
    case PspDevice::kHost:
      result = sceIoLseek(file->descriptor, offset, whence);
      break;
    case PspDevice::kDisc:
      result = DiscSeek(*file, offset, whence);
      break;
    case PspDevice::kMemoryStick:
      result = MemoryStickSeek(*file, offset, whence);
      break;
    default:
      return kPspFileErrorNoDevice;
  }
  // The result counts from the file's start whatever `whence` was, so it replaces the position.
  if (result >= 0) file->position = result;
  return result;
}

int32_t PspFileWaitAsync(tagPspFile* file, int64_t* result) {
  if (!file) return kPspFileErrorArgument;
  SceInt64 done = 0;
  // The CB form lets the thread's callbacks run while it waits. On an error the pending mark
  // stays.
  const int32_t status = sceIoWaitAsyncCB(file->descriptor, &done);
  if (status < 0) return status;
  ApplyPending(*file, done);
  if (result) *result = done;
  return status;
}

int32_t PspFilePollAsync(tagPspFile* file, int64_t* result) {
  if (!file) return kPspFileErrorArgument;
  // Polling does not run callbacks by itself, so waiting ones get their turn here.
  sceKernelCheckCallback();
  SceInt64 done = 0;
  const int32_t status = sceIoPollAsync(file->descriptor, &done);
  // A positive status means the operation is still running: the position and `result` stay as they
  // are.
  if (status != 0) return status;
  ApplyPending(*file, done);
  if (result) *result = done;
  return 0;
}

// Seeks to the end for the size, then back to the start. The file is left at 0, not where it was
// before, and a failed rewind is returned in place of the size.
int64_t PspFileGetSize(tagPspFile* file) {
  const int64_t end = PspFileSeek(file, 0, PSP_SEEK_END);
  if (end < 0) return end;
  const int64_t start = PspFileSeek(file, 0, PSP_SEEK_SET);
  return start < 0 ? start : end;
}
