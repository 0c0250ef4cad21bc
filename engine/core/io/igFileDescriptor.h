// One file request of the file context: the file, the target scheduler
// that serves it, where its data goes and how far its current read is.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMetaEnum;

class igFileDescriptor : public igObject {
  IG_DECLARE_META(igFileDescriptor)

 public:
  enum MODE : int { kRead = 0, kWrite = 1 };
  enum STATE : int { kReady = 0, kReading = 1, kStopping = 2, kClosed = 3, kError = 4 };
  enum STATUS : int { kEmpty = 0, kPartial = 1, kComplete = 2 };

  igFileDescriptor() = default;

  // The last reference closes a request whose handle is still valid.
  void userRelease() override;

  // The enumerations "MODE", "STATE" and "STATUS" (made on first use).
  static igMetaEnum* getMODEMetaEnum();
  static igMetaEnum* getSTATEMetaEnum();
  static igMetaEnum* getSTATUSMetaEnum();

  // Reflected fields, in registration order.
  // The name as asked.
  igStringRef _filename;
  // The device path (set by the archive).
  igStringRef _qualifiedFilename;
  int _mode = kRead;
  // The name of the scheduler that serves the request.
  igStringRef _target;
  // The archive's handle.
  void* _fileHandle = nullptr;
  // Where read data goes and written data comes from.
  void* _buffer = nullptr;
  // Bytes transferred so far for the current read.
  alignas(8) uint64_t _bytesProcessed = 0;
  alignas(8) uint64_t _fileSize = 0;
  int _state = kReady;
  int _status = kEmpty;
  // Bytes requested by the current read, and its file position.
  alignas(8) uint64_t _size = 0;
  alignas(8) uint64_t _readOffset = 0;
  alignas(8) uint64_t _writeOffset = 0;
  int _priority = 0;
  // The archive's message for a failure.
  igStringRef _errorStatus;
};

static_assert(sizeof(igFileDescriptor) == 88, "header and fifteen fields, 64-bit values 8-aligned");

}  // namespace Gap::Core
