// What the console's two device archives share: the device set-up at
// activation, the directory listing, the console path form and the device
// calls on handles (open, close, size, positioned write). Not a class of
// its own: both archives call these with themselves.
//
// A device handle is the console's file descriptor held in the request's
// pointer-sized `_fileHandle`: valid when 0 or greater, -1 for none.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igDeviceArchive;
class igFileDescriptor;
class igMemoryPool;
class igStringRefList;

class igPSPDeviceArchive {
 public:
  // The device defaults (alignments, rate, seek time), the pre-name made a
  // device path, the disc activated when the Core started on it, and the
  // working directory changed to the archive's. False when the disc is not
  // ready, the pre-name is not on the disc or too long, or the directory is
  // refused; a too-long name leaves a status text in the archive's own
  // request.
  static bool mountDevice(igDeviceArchive& archive);
  // Appends the regular files under root + sub-path (names relative to the
  // root; on the disc only those under "PSP_GAME/USRDIR/", relative to it)
  // to `list`, made in `pool` when null; sub-folders too when recursive.
  // The list, or null when none was given and the folder cannot be read.
  static igStringRefList* listDirectory(igDeviceArchive& archive, const char* root, const char* subPath, bool recursive,
                                        igStringRefList* list, igMemoryPool* pool);
  // Copies source (unless it is the destination), '\\' -> '/', and the
  // device name before the first ':' in lower case.
  static void convertPath(char* destination, const char* source);

  // The archive's device open; a read request gets no handle yet.
  static igFileDescriptor* open(igDeviceArchive& archive, igFileDescriptor* descriptor, const char* name, int mode);
  // sceIoOpen of the request's qualified name: read only, or write only
  // and created.
  static void* openDevice(igFileDescriptor* descriptor);
  static bool closeDevice(igFileDescriptor* descriptor);
  // The status query's size; `failure` is the text of a failed query.
  static bool getFileSize(igFileDescriptor* descriptor, uint64_t& size, const char* failure);
  // Writes `size` bytes at `position`; a write that moves fewer bytes fails.
  static bool write(igFileDescriptor* descriptor, const void* data, uint64_t size, uint64_t position);
  static bool isValidHandle(void* handle) { return toFd(handle) >= 0; }

  static int toFd(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
  static void* toHandle(int fd) { return reinterpret_cast<void*>(static_cast<intptr_t>(fd)); }
  // The request failed: `kError` and the text.
  static void fail(igFileDescriptor* descriptor, const char* text);
};

}  // namespace Gap::Core
