// The game's platform file object: files on "host0:", "disc0:" and "ms0:"
// opened through the kernel, with disc and memory-stick access serialised
// behind kernel locks (FileLocks.h), retries, and a memory stick that may be
// pulled and put back while a file is open.
//
// The object keeps the file position itself, so that a memory-stick file
// closed by an eject reopens at the same place on the next read or seek.
// Results are the kernel's: counts and positions (>= 0) or negative errors,
// which pass through unchanged.
#pragma once

#include <cstdint>

// Errors of the file object beyond those the kernel answers.
enum : int32_t {
  // A null object, path or buffer.
  kPspFileErrorArgument = static_cast<int32_t>(0x80000103),
  // An operation on a closed host or disc file.
  kPspFileErrorNotOpen = static_cast<int32_t>(0x80010009),
  // A path on no supported device.
  kPspFileErrorNoDevice = static_cast<int32_t>(0x80010013),
  // No attempt could be made: the device never became ready.
  kPspFileErrorNeverReady = static_cast<int32_t>(0x80010087),
};

// A disc operation failing with an error that does not end it at once is
// tried again at most this many times (while the drive is not ready it
// waits without bound).
constexpr int kPspDiscErrorRetries = 8;

// The asynchronous operation in flight.
enum : int32_t { kPspFilePendingNone = 0, kPspFilePendingRead = 3, kPspFilePendingSeek = 5 };

struct tagPspFile {
  // The kernel descriptor, or < 0 while closed.
  int32_t descriptor = -1;
  int32_t openFlags = 0;
  int32_t openMode = 0;
  // The memory-stick event callback, -1 when none.
  int32_t msCallback = -1;
  alignas(8) int64_t position = 0;
  int32_t pending = kPspFilePendingNone;
  // The path given to open; the caller keeps it alive while the file is open.
  const char* path = nullptr;
};

// The descriptor, or an error (a failed open leaves the object closed).
int32_t PspFileOpen(tagPspFile* file, const char* path, int32_t flags, int32_t mode);
int32_t PspFileClose(tagPspFile* file);
// Bytes read (the position moves by as many), or an error.
int64_t PspFileRead(tagPspFile* file, void* buffer, uint32_t size);
// Starts a read collected by PspFileWaitAsync or PspFilePollAsync: 0 or an
// error. The buffer must stay until then.
int32_t PspFileReadAsync(tagPspFile* file, void* buffer, uint32_t size);
// The new position, or an error.
int64_t PspFileSeek(tagPspFile* file, int64_t offset, int32_t whence);
// Waits (serving callbacks) for the operation in flight: 0 with its result
// in `result` (may be null), or an error.
int32_t PspFileWaitAsync(tagPspFile* file, int64_t* result);
// Serves callbacks, then polls: 0 when done (result as above), 1 while
// busy, or an error.
int32_t PspFilePollAsync(tagPspFile* file, int64_t* result);
// The size: seeks to the end and back to the start (the position is 0).
int64_t PspFileGetSize(tagPspFile* file);
