// A storage that media files reach through handles: one kind of device
// (answering for its device names) with the raw operations on an open file.
// Abstract: an application supplies its media, enters them in the media
// list and may name one the default (igMediaFile).
#pragma once

#include "engine/core/io/igFile.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMedia : public igObject {
  IG_DECLARE_META(igMedia)

 public:
  // --- Virtual operations after igObject's, in table order ------------------
  // A handle for one file.
  virtual void* acquireHandle() = 0;
  virtual void releaseHandle(void* handle) = 0;
  // 0 when the file at the path is open on the handle, 1 when not.
  virtual int open(void* handle, const igStringRef& path, igFile::OpenMode mode) = 0;
  virtual void close(void* handle) = 0;
  // The bytes written; negative on failure.
  virtual int write(void* handle, const void* data, int count) = 0;
  // The bytes read; negative on failure.
  virtual int read(void* handle, void* buffer, int count) = 0;
  // Reads and calls the callback with the bytes read and the user data;
  // answers the callback's answer.
  virtual int readWithCallback(void* handle, void* buffer, int count, igFileReadCallback callback, void* userData) = 0;
  // Origin 0 from the start, 1 from the position, 2 from the end. 0 when the
  // position moved (the media file checks where it went); any other answer
  // is taken as done, unchecked.
  virtual int seek(void* handle, int offset, int origin) = 0;
  virtual int tell(void* handle) = 0;
  // True when the device name (the text before a path's ':', not
  // zero-ended) is this media's.
  virtual bool matchesDevice(const char* name, int length) = 0;

 protected:
  igMedia() = default;
};

static_assert(sizeof(igMedia) == 8, "igObject only");

}  // namespace Gap::Core
