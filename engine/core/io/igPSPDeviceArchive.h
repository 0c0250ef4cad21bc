// What the console's two device archives share: the device set-up at
// activation, the directory listing, the console path form, the device
// calls on handles (open, close, size, positioned write) and the hand-over
// of a read chunk. igPSPDeviceArchive is not a class of its own: both
// archives call these with themselves; igPSPDeviceArchiveOf makes them the
// archives' operations.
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
class igWorkItem;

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
  // sceIoRename and sceIoRemove of device paths; true on success.
  static bool renameDevice(const char* from, const char* to);
  static bool removeDevice(const char* path);
  static bool isValidHandle(void* handle) { return toFd(handle) >= 0; }
  // The request's device handle for a read; -1 when there is no request,
  // or (the request failed) when its handle is invalid.
  static int readHandle(igFileDescriptor* descriptor);
  // Hands `arrived` bytes of the item's chunk to its request: copied from
  // `source` into the request's buffer, or already there when `source` is
  // null. Only the request's last chunk may come short (the file ended),
  // which ends the request; a chunk short before it fails the request.
  // Without a destination buffer the data stays where it arrived and the
  // archive locks until a cancel.
  static void finishChunk(igDeviceArchive& archive, igWorkItem* item, const void* source, uint64_t arrived);

  static int toFd(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
  static void* toHandle(int fd) { return reinterpret_cast<void*>(static_cast<intptr_t>(fd)); }
  // The request failed: `kError` and the text.
  static void fail(igFileDescriptor* descriptor, const char* text);
};

// The device operations both console archives answer alike, over the
// archive class each stands in for (igSynchronousDeviceArchive or
// igAsynchronousDeviceArchive). It adds no fields and registers no class:
// the console classes register under `Base`.
template <class Base>
class igPSPDeviceArchiveOf : public Base {
 public:
  // The device set-up first; its failure fails the activation.
  bool activate() override { return igPSPDeviceArchive::mountDevice(*this) && Base::activate(); }
  igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int mode) override {
    return igPSPDeviceArchive::open(*this, descriptor, name, mode);
  }
  bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override {
    return igPSPDeviceArchive::write(descriptor, data, size, position);
  }
  void convertPath(char* destination, const char* source) override {
    igPSPDeviceArchive::convertPath(destination, source);
  }
  bool isValidHandle(void* handle) override { return igPSPDeviceArchive::isValidHandle(handle); }
  // The files under the pre-name.
  igStringRefList* listFiles() override { return listPreName(false); }
  igStringRefList* listFilesRecursive() override { return listPreName(true); }
  void* openDevice(igFileDescriptor* descriptor) override { return igPSPDeviceArchive::openDevice(descriptor); }
  bool closeDevice(igFileDescriptor* descriptor) override { return igPSPDeviceArchive::closeDevice(descriptor); }
  bool renameDevice(const char* from, const char* to) override { return igPSPDeviceArchive::renameDevice(from, to); }
  bool removeDevice(const char* path) override { return igPSPDeviceArchive::removeDevice(path); }

 protected:
  igPSPDeviceArchiveOf() = default;

 private:
  igStringRefList* listPreName(bool recursive) {
    const char* root = this->_preName.getString();
    return igPSPDeviceArchive::listDirectory(*this, root ? root : "", nullptr, recursive, nullptr,
                                             this->getMemoryPool());
  }
};

}  // namespace Gap::Core
