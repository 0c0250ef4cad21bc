// An archive over a device's file system: qualified names are the device
// path (`_preName`, the name, `_postName`), the file index is hashed by
// qualified name, and every open of one file shares one counted device
// handle (igRefCountedFileHandle). The device calls themselves are the
// platform subclasses'.
#pragma once

#include <cstddef>

#include "engine/core/io/igArchive.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igObjectList;

class igDeviceArchive : public igArchive {
  IG_DECLARE_META(igDeviceArchive)

 public:
  // Converts the pre- and post-names, takes 512 as the default size
  // granularity, activates and indexes the device's files.
  bool activate() override;
  // Also closes and drops every shared handle.
  bool deactivate() override;
  // Names the request; a write opens (when allowed) at once, a known file
  // only takes its size, an unknown one is opened, indexed and closed.
  igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int mode) override;
  // Closes a ready or failed request: the shared handle loses one user and
  // the device file is closed with the last.
  bool close(igFileDescriptor* descriptor) override;

  // --- Virtual operations after igArchive's, in table order ---------------

  // The device handle for the request's qualified name.
  virtual void* openDevice(igFileDescriptor* descriptor) = 0;
  // Closes the request's handle; true on success.
  virtual bool closeDevice(igFileDescriptor* descriptor) = 0;
  // The size of the request's file; true on success.
  virtual bool getFileSize(igFileDescriptor* descriptor, uint64_t& size) = 0;
  // The index starts empty with n buckets; room for n files.
  virtual void reserveFileEntries(int n);
  // A new file number: size 0 and no handle.
  virtual void addFileEntry();
  // Indexes the file named by the archive's own request.
  virtual bool registerFile();
  // Gives the device file at the qualified name `from` the qualified name
  // `to`, replacing a file there in one step; true on success. Here false:
  // the device calls are the platform subclasses'.
  virtual bool renameDevice(const char* from, const char* to);
  // Removes the device file at the qualified name; true on success (false
  // here).
  virtual bool removeDevice(const char* path);

  // Qualified names are built in texts of this size.
  static constexpr std::size_t kQualifiedNameSize = 256;
  // The qualified name of `name` (pre-name, name, post-name, converted);
  // false when it would not fit.
  bool qualifyName(const char* name, char (&qualified)[kQualifiedNameSize]);
  // Gives the file `from` the name `to` (names as requests give them),
  // replacing a file `to`; the index follows: `to` gets the moved file's
  // size, `from` size 0. False when the archive may not write, a name does
  // not fit or the device refuses.
  bool renameFile(const char* from, const char* to);
  // Removes the file (an indexed name keeps size 0); false as renameFile.
  bool removeFile(const char* name);

  // The request's name, and its qualified name built and converted; false
  // (the request failed with a status text) when the qualified name would
  // not fit its 256-byte text.
  bool setDescriptorName(igFileDescriptor* descriptor, const char* name);
  // Opens, measures and closes the file, entering a new one in the index;
  // true when it was measured and closed.
  bool indexFile(igFileDescriptor* descriptor);
  // Indexes every file the device lists (32 empty buckets when none).
  void buildFileIndices();
  // Gives the request the file's shared handle, opening it when needed.
  bool openHandle(igFileDescriptor* descriptor);

  // Reflected fields, in registration order.
  // Opens for writing reach the device only when set.
  bool _canWrite = false;
  // Per file number, the shared handle or an empty slot.
  igObjectList* _fileHandles = nullptr;
  igStringRef _preName;
  igStringRef _postName;
  // Bytes per second.
  unsigned int _readDataRate = 0;
  unsigned int _seekTime = 0;
  bool _buildFileIndices = true;
  // The archive's own request, used to index files.
  igFileDescriptor* _fileSizeFileDescriptor = nullptr;

 protected:
  igDeviceArchive() = default;
  // Appends the request's chunks of `_bufferSize` bytes (the last one the
  // exact remainder) to the work list; only the first seeks unless every
  // chunk does.
  void appendChunks(igFileDescriptor* descriptor, bool seekEveryChunk);
  // Appends one work item for the request.
  void appendItem(igFileDescriptor* descriptor, void* buffer, unsigned int size, uint64_t readOffset);
  // Closes the request between items, keeping its state when that works.
  void closeKeepingState(igFileDescriptor* descriptor);

 private:
  // The index's size of the file at the qualified name; null when the name
  // is not indexed.
  uint64_t* indexedSize(const char* qualified);
};

static_assert(sizeof(igDeviceArchive) == 88, "igArchive (its tail padding reused) and eight fields");

}  // namespace Gap::Core
