// Many files inside one archive file, served as an archive of its own. The
// archive file is read and written through another scheduler of the file
// context, the target, normally a device archive's. Small neighbouring
// files are read with one transfer of their span, large ones in chunks of
// the transfer buffer; a new archive file is written with files appended
// one by one, its header and table of contents rewritten after each.
//
// The file: a 22-byte header (0xFADA, identifier, version, archive size,
// table offset, table size; little-endian 16- and 32-bit values), the
// files' bytes back to back, then the table: per file its name length,
// name, offset and size (32-bit each but the name), ending with the marker
// "EOFEOFE" (size 0) whose offset is where the next file will go.
#pragma once

#include <cstdint>

#include "engine/core/io/igArchive.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igArchiveHeader;
class igStringIntHashTable;

class igPackedArchive : public igArchive {
  IG_DECLARE_META(igPackedArchive)

 public:
  igPackedArchive() = default;

  // Bytes of the header in the file, and the name of the table's end marker.
  static constexpr unsigned int kHeaderSize = 22;
  static constexpr const char* kEndMarker = "EOFEOFE";

  // Reads the header and table of a file (or creates a new one); without a
  // transfer buffer of its own it borrows the chunk size of the first
  // archive down the target chain that has one. False when the table cannot
  // be read or does not fit the file, or nothing lends a chunk size.
  bool activate() override;
  // Writes a table not yet written, then closes the archive file.
  bool deactivate() override;
  // A stored name for reading, or a new one for writing; null otherwise.
  igFileDescriptor* open(igFileDescriptor* descriptor, const char* name, int mode) override;
  // Takes a ready or failed request out of the work items whose transfer is
  // not running; the request is closed in every case.
  bool close(igFileDescriptor* descriptor) override;
  // The base purge, then steps within the budget.
  void service() override;
  // Large requests, and parts of files larger than the buffer, in chunks;
  // small neighbouring files in one span each.
  void makeWorkList(igFileDescriptorList* requests) override;
  // Also stops the archive file's transfer of the current item when all
  // its requests stopped.
  bool cancel(igFileDescriptor* descriptor) override;
  bool cancelAll() override;
  // Asks the target for the item's bytes.
  void read(igWorkItem* item) override;
  // Appends a new file (a stored name of an archive that is not new is
  // refused) and writes the header and table.
  bool write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) override;
  // Asks the target's archive.
  bool isValidHandle(void* handle) override;
  // Every stored name but the end marker, in index order.
  igStringRefList* listFiles() override;
  igStringRefList* listFilesRecursive() override;

  // --- Virtual operations after igArchive's, in table order ---------------

  // A new archive file: the end marker at 22, header and (on deactivation)
  // the table written.
  virtual bool createArchive();
  // The six fields from the header's 22 bytes.
  virtual bool parseHeader(igArchiveHeader* header, const unsigned char* bytes);
  // Indexes the `_tocSize` bytes of the table; false (nothing indexed) when
  // an entry does not fit the table, or its file does not lie before it.
  virtual bool parseTableOfContents(igStringIntHashTable* index, const unsigned char* bytes);
  // Writes the data after the stored files and records the request's name
  // for it. Only appends at position 0.
  virtual bool addFile(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position);
  virtual bool writeHeader();
  // Each given value replaces the header's.
  virtual void setHeaderFields(const uint64_t* tocOffset, const unsigned int* tocSize, const uint64_t* archiveSize);
  // A descriptor of the archive file on the target (the write descriptor
  // for writing, when there is one), with a reference for the caller.
  virtual igFileDescriptor* openArchiveFile(int mode);
  virtual bool closeArchiveFile(igFileDescriptor* descriptor);

  // The stored offset and size of the request's file (0 when it is not
  // stored).
  uint64_t getFileOffset(igFileDescriptor* descriptor);
  uint64_t getStoredFileSize(igFileDescriptor* descriptor);
  // Where the next file goes: the end marker's offset.
  uint64_t getEndOffset();
  bool hasFile(igFileDescriptor* descriptor);

  // Reflected fields, in registration order.
  // The scheduler through which the archive file is read and written.
  igStringRef _target;
  igStringRef _archiveFilename;
  // The archive file's read descriptor, open while active.
  igFileDescriptor* _fileDescriptor = nullptr;
  // The archive file's write descriptor (a new archive, or one written to).
  igFileDescriptor* _writeFileDescriptor = nullptr;
  bool _growable = false;
  bool _newArchive = false;
  igArchiveHeader* _archiveHeader = nullptr;
  unsigned int _serializeBufferSize = 0;
  // Buckets of the file index.
  unsigned int _maxFiles = 256;
  // How far a file may start after the previous one to share its read.
  unsigned int _fileDistanceLimit = 0;
  // A file was added and the table not written since.
  bool _syncTOC = false;
  // The archive down the target chain whose transfer buffer this one uses;
  // not counted.
  igArchive* _nextAvailableArchive = nullptr;
  // The stored offset of each file number.
  igUnsignedLongList* _fileOffsets = nullptr;

 protected:
  bool readHeader();
  bool readTableOfContents();
  bool writeTableOfContents();
  // One step on the last work item: start its transfer, hand out what
  // arrived, and finish it.
  void serviceStep();
  void distributeData(igWorkItem* item);
  void copyChunk(igWorkItem* item);
  bool buildChunkedWorkSet(igFileDescriptor* descriptor);
  bool buildPackedWorkSet(igFileDescriptorList* members);

 private:
  // Closes and forgets the archive file's descriptors.
  void closeArchiveFiles();
  // Records a file number (offset and size) under the name; false without
  // memory.
  bool recordFile(const igStringRef& name, uint64_t offset, uint64_t size);
  // Where a request's bytes lie in the archive file, and how many of them
  // the stored file holds.
  bool requestSpan(igFileDescriptor* descriptor, uint64_t& start, uint64_t& count);
  // A request's read ends: complete when it got all it asked for.
  static void finishRequest(igFileDescriptor* descriptor);
  // A chunk size borrowed from an archive down the target chain.
  bool borrowBuffer();
};

}  // namespace Gap::Core
