/*
 * Stores many files in one archive file, which it reaches through the file context by way of
 * `_target`. Activation starts a new archive or reads header and table into a name index, whose
 * numbers point into two parallel lists of offsets and sizes. Read requests become work items;
 * serviceStep reads an item's span of the archive file and hands the bytes to its requests. Writes
 * append at the end marker's offset, so header and table must be written again afterwards. With no
 * buffer size set, the size is borrowed from an archive further down.
 */
#include "engine/core/io/igPackedArchive.h"

#include <cstring>

#include "engine/core/io/igArchiveHeader.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringHashBucket.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Bytes of one table entry besides its name: length, offset and size.
constexpr unsigned int kEntryOverhead = 12;

const igClassFunction kPackedArchiveDependencies[] = {&igArchiveHeader::registerClass, nullptr};

// Words in the file are little-endian and may start at any byte, since names of any length stand
// between them. The casts come before the shifts, so that a high top byte is not shifted into the
// sign of an int.
uint32_t loadPackedWord(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void storePackedWord(unsigned char* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A memory pool by name, else the fallback.
igMemoryPool* poolOr(const char* name, igMemoryPool* fallback) {
  igMemoryPool* pool = igGetMemoryPoolByName(name);
  return pool ? pool : fallback;
}

uint64_t* longs(igUnsignedLongList* list) { return static_cast<uint64_t*>(list->getData()); }

// Stores the object in a counted field, releasing what it held.
template <class T>
void assignCounted(T*& field, T* object) {
  // Added before the release, so that assigning the object already held cannot destroy it on the
  // way.
  igObject::addRefIfSet(object);
  igObject::releaseIfSet(field);
  field = object;
}

bool isSettled(const igFileDescriptor* descriptor) {
  return descriptor->_state == igFileDescriptor::kReady || descriptor->_state == igFileDescriptor::kError;
}

}  // namespace

// `_nextAvailableArchive` is uncounted: it is set and cleared as a plain pointer, so the lender
// must outlive the loan. `_archiveHeader` and `_fileOffsets` are constructed with the object, and
// the code below uses them without a null check.
IG_FIELDS(igPackedArchive) = {
    IG_FIELD(igStringMetaField, _target),
    IG_FIELD(igStringMetaField, _archiveFilename),
    IG_FIELD(igObjectRefMetaField, _fileDescriptor),
    IG_FIELD(igObjectRefMetaField, _writeFileDescriptor),
    IG_FIELD(igBoolMetaField, _growable),
    IG_FIELD(igBoolMetaField, _newArchive),
    IG_FIELD(igObjectRefMetaField, _archiveHeader).constructed(),
    IG_FIELD(igUnsignedIntMetaField, _serializeBufferSize),
    IG_FIELD(igUnsignedIntMetaField, _maxFiles).value(256),
    IG_FIELD(igUnsignedIntMetaField, _fileDistanceLimit),
    IG_FIELD(igBoolMetaField, _syncTOC),
    IG_FIELD(igObjectRefMetaField, _nextAvailableArchive).uncounted(),
    IG_FIELD(igObjectRefMetaField, _fileOffsets).constructed(),
};

IG_DEFINE_META(igPackedArchive, igArchive, .fields = &igPackedArchive::_fields,
               .dependencies = kPackedArchiveDependencies, .libraryGuard = &igCoreLibraryGuard)

// --- Activation ----------------------------------------------------------------

bool igPackedArchive::activate() {
  if (!igArchive::activate()) return false;
  // Without a bucket no name could be entered.
  resetFileIndex(_maxFiles > 0 ? static_cast<int>(_maxFiles) : 1);
  igFileContext* context = igFileContext::getFileContext();
  bool result = false;
  if (context && _newArchive) {
    igFileDescriptor* written = context->open(_target, _archiveFilename.getString(), igFileDescriptor::kWrite);
    assignCounted(_writeFileDescriptor, written);
    igObject::releaseIfSet(written);
    result = createArchive();
  } else if (context) {
    // This archive's scheduler is made to depend on the one serving `_target` before the first
    // read goes through it.
    context->setSchedulerDependency(_scheduler, context->findScheduler(_target));
    readHeader();
    result = readTableOfContents();
  }
  _activated = result;
  // A size of 0 means that no chunk size is set, and buildChunkedWorkSet cannot cut reads without
  // one.
  if (_activated && _bufferSize == 0) _activated = borrowBuffer();
  if (!_activated) {
    // Nothing of a failed activation stays: above all no transfer buffer
    // that a later activation, borrowing a larger chunk size, would overrun.
    closeArchiveFiles();
    freeBuffer();
    resetFileIndex(0);
    _fileOffsets->setCount(0, igUnsignedLongList::kElementSize);
    _fileSizes->setCount(0, igUnsignedLongList::kElementSize);
  }
  return _activated;
}

// Follows `_target` from archive to archive until one has a buffer size, and takes over that size.
// A packed archive without one is passed through to its own target; any other archive without one
// ends the search with false.
bool igPackedArchive::borrowBuffer() {
  igFileContext* context = igFileContext::getFileContext();
  const igStringRef* target = &_target;
  // At most once round the schedulers, so that a cycle of packed archives
  // ends.
  for (int hops = 0; context && hops <= context->_schedulers->getCount(); ++hops) {
    igFileScheduler* scheduler = context->findScheduler(*target);
    igArchive* archive = scheduler ? scheduler->_archive : nullptr;
    if (!archive) return false;
    if (archive->_bufferSize == 0 && archive->isOfType(igPackedArchive::getClassMeta())) {
      target = &static_cast<igPackedArchive*>(archive)->_target;
      continue;
    }
    if (archive->_bufferSize == 0) return false;
    _bufferSize = archive->_bufferSize;
    // Being set also marks the size as borrowed: deactivate tests this pointer before it resets
    // `_bufferSize`.
    _nextAvailableArchive = archive;
    return true;
  }
  return false;
}

// Reads through `_fileDescriptor`, which stays open afterwards because readTableOfContents checks
// the table's place against its file size.
bool igPackedArchive::readHeader() {
  igFileContext* context = igFileContext::getFileContext();
  if (!context) return false;
  igFileDescriptor* header = context->open(_target, _archiveFilename.getString(), igFileDescriptor::kRead);
  assignCounted(_fileDescriptor, header);
  igObject::releaseIfSet(header);
  if (!_fileDescriptor) return false;
  igMemoryPool* pool = getMemoryPool();
  auto* bytes = static_cast<unsigned char*>(pool->mallocAligned(kHeaderSize, 4));
  if (!bytes) return false;
  context->setBufferWithSize(_fileDescriptor, bytes, kHeaderSize);
  context->read(_fileDescriptor, kHeaderSize, 0);
  context->finishFor(_fileDescriptor);
  // A file shorter than a header leaves the fields as they were.
  const bool read =
      _fileDescriptor->_state != igFileDescriptor::kError && _fileDescriptor->_bytesProcessed == kHeaderSize;
  if (read) parseHeader(_archiveHeader, bytes);
  // The buffer is detached before it is freed, or the descriptor that stays open would keep a
  // pointer to freed memory.
  context->setBufferWithSize(_fileDescriptor, nullptr, 0);
  pool->free(bytes);
  return read;
}

// The header is packed without padding: 2 bytes of magic number, then five words at 2, 6, 10, 14
// and 18, 22 bytes in all. writeHeader uses the same places, so the two must change together.
bool igPackedArchive::parseHeader(igArchiveHeader* header, const unsigned char* bytes) {
  header->_magicNumber = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
  header->_identifier = loadPackedWord(bytes + 2);
  header->_version = loadPackedWord(bytes + 6);
  header->_archiveSize = loadPackedWord(bytes + 10);
  header->_tocOffset = loadPackedWord(bytes + 14);
  header->_tocSize = loadPackedWord(bytes + 18);
  return true;
}

bool igPackedArchive::readTableOfContents() {
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !_fileDescriptor) return false;
  const unsigned int size = _archiveHeader->_tocSize;
  const uint64_t offset = _archiveHeader->_tocOffset;
  // The table lies after the header, inside the file.
  if (offset < kHeaderSize || offset + size > _fileDescriptor->_fileSize) return false;
  igMemoryPool* pool = getMemoryPool();
  // A table of size 0 still asks for one byte, so that a null pointer here can only mean a failed
  // allocation.
  auto* bytes = static_cast<unsigned char*>(pool->mallocAligned(size > 0 ? size : 1, 4));
  if (!bytes) return false;
  bool parsed = false;
  if (igFileDescriptor* table = context->open(_target, _archiveFilename.getString(), igFileDescriptor::kRead)) {
    context->setBufferWithSize(table, bytes, size);
    context->read(table, size, offset);
    context->finishFor(table);
    if (table->_state != igFileDescriptor::kError && table->_bytesProcessed == size)
      parsed = parseTableOfContents(_fileIndices, bytes);
    context->setBufferWithSize(table, nullptr, 0);
    context->close(table);
    table->release();
  }
  pool->free(bytes);
  return parsed;
}

// Works through entries of length, name, offset and size, and enters each with recordFile. It
// fills `_fileIndices` and ignores the table passed in. One bad entry makes it empty the index and
// both lists again.
bool igPackedArchive::parseTableOfContents(igStringIntHashTable*, const unsigned char* bytes) {
  const unsigned int size = _archiveHeader->_tocSize;
  const uint64_t tableOffset = _archiveHeader->_tocOffset;
  igMemoryPool* temporary = poolOr("Temporary", getMemoryPool());
  unsigned int consumed = 0;
  bool fits = true;
  while (fits && consumed < size) {
    const unsigned int left = size - consumed;
    const unsigned char* entry = bytes + consumed;
    const uint32_t length = left >= 4 ? loadPackedWord(entry) : 0;
    // The first test keeps the subtraction in the second from wrapping. With 20 bytes left, a name
    // of 5 uses 17; the 3 that remain are too few for another entry, and the table fails.
    if (left < kEntryOverhead || length > left - kEntryOverhead) {
      fits = false;
      break;
    }
    // Read back as signed 32-bit values; a file lies before the table.
    const int64_t offset = static_cast<int32_t>(loadPackedWord(entry + 4 + length));
    const int64_t stored = static_cast<int32_t>(loadPackedWord(entry + 8 + length));
    // Stored words above 0x7FFFFFFF come out negative and are refused. A file of 300 bytes at 1000
    // needs a table offset of at least 1300.
    if (offset < 0 || stored < 0 || static_cast<uint64_t>(offset + stored) > tableOffset) {
      fits = false;
      break;
    }
    // The name in the table has no terminating zero, so it is copied out and given one before it
    // is interned.
    char* text = static_cast<char*>(temporary->malloc(length + 1));
    if (!text) {
      fits = false;
      break;
    }
    std::memcpy(text, entry + 4, length);
    text[length] = '\0';
    igStringRef name;
    name.adopt(igInternShared(text));
    temporary->free(text);
    if (!recordFile(name, static_cast<uint64_t>(offset), static_cast<uint64_t>(stored))) fits = false;
    consumed += length + kEntryOverhead;
  }
  if (!fits) {
    resetFileIndex(_fileIndices->getCount());
    _fileOffsets->setCount(0, igUnsignedLongList::kElementSize);
    _fileSizes->setCount(0, igUnsignedLongList::kElementSize);
  }
  return fits;
}

// The next free position in the two lists becomes the file's number, and the index maps the name
// to it. Both lists must stay equally long, since one number is used for both.
bool igPackedArchive::recordFile(const igStringRef& name, uint64_t offset, uint64_t size) {
  const int n = _fileOffsets->getCount();
  if (_fileOffsets->setCountAndGrow(n + 1, igUnsignedLongList::kElementSize) != 0) return false;
  if (_fileSizes->setCountAndGrow(n + 1, igUnsignedLongList::kElementSize) != 0) {
    _fileOffsets->setCount(n, igUnsignedLongList::kElementSize);
    return false;
  }
  longs(_fileOffsets)[n] = offset;
  longs(_fileSizes)[n] = size;
  return _fileIndices->insert(name, n, igHashStringRef(name));
}

// --- A new archive -------------------------------------------------------------

bool igPackedArchive::createArchive() {
  if (!_writeFileDescriptor) {
    igFileDescriptor* written = openArchiveFile(igFileDescriptor::kWrite);
    assignCounted(_writeFileDescriptor, written);
    igObject::releaseIfSet(written);
  }
  if (!_writeFileDescriptor) return false;
  igStringRef marker;
  marker.adopt(igInternShared(kEndMarker));
  // The end marker is an entry of size 0 whose offset says where file data ends, at first directly
  // behind the header. addFile moves it along.
  if (!recordFile(marker, kHeaderSize, 0)) return false;
  const uint64_t tocOffset = kHeaderSize;
  const unsigned int tocSize = static_cast<unsigned int>(std::strlen(kEndMarker)) + kEntryOverhead;
  const uint64_t archiveSize = tocOffset + tocSize;
  // The archive size has to equal table offset plus table size; writeTableOfContents finds its
  // place from that.
  setHeaderFields(&tocOffset, &tocSize, &archiveSize);
  // The table follows at deactivation, so that even an archive that gets no
  // file is complete.
  _syncTOC = true;
  return writeHeader();
}

void igPackedArchive::setHeaderFields(const uint64_t* tocOffset, const unsigned int* tocSize,
                                      const uint64_t* archiveSize) {
  if (tocOffset) _archiveHeader->_tocOffset = *tocOffset;
  if (tocSize) _archiveHeader->_tocSize = *tocSize;
  if (archiveSize) _archiveHeader->_archiveSize = *archiveSize;
}

bool igPackedArchive::writeHeader() {
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !_writeFileDescriptor) return false;
  unsigned char bytes[kHeaderSize];
  bytes[0] = 0xDA;
  bytes[1] = 0xFA;
  storePackedWord(bytes + 2, _archiveHeader->_identifier);
  storePackedWord(bytes + 6, _archiveHeader->_version);
  storePackedWord(bytes + 10, static_cast<uint32_t>(_archiveHeader->_archiveSize));
  storePackedWord(bytes + 14, static_cast<uint32_t>(_archiveHeader->_tocOffset));
  storePackedWord(bytes + 18, _archiveHeader->_tocSize);
  context->setBufferWithSize(_writeFileDescriptor, bytes, kHeaderSize);
  const bool written = context->write(_writeFileDescriptor, kHeaderSize, 0);
  // The bytes lie on this method's stack, so the descriptor must not keep their address past the
  // return.
  context->setBufferWithSize(_writeFileDescriptor, nullptr, 0);
  return written;
}

// Rebuilds the whole table from the index and writes it only when the entries fill `_tocSize`
// exactly, so that the header and the table agree on its length.
bool igPackedArchive::writeTableOfContents() {
  _syncTOC = false;
  _serializeBufferSize = _archiveHeader->_tocSize;
  const unsigned int size = _serializeBufferSize;
  if (size == 0) return true;
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !_writeFileDescriptor) return false;
  igMemoryPool* pool = getMemoryPool();
  auto* bytes = static_cast<unsigned char*>(pool->malloc(size));
  if (!bytes) return false;
  unsigned int used = 0;
  bool fits = true;
  // Bucket by bucket, each in insertion order.
  for (int b = 0; b < _fileIndices->getCount(); ++b) {
    auto* bucket = static_cast<igStringHashBucket*>(_fileIndices->get(b));
    if (!bucket) continue;
    for (int k = 0; k < bucket->getCount(); ++k) {
      const char* name = bucket->_keyList->get(k).getString();
      const unsigned int length = name ? static_cast<unsigned int>(std::strlen(name)) : 0;
      const int number = static_cast<int>(bucket->getValue(k));
      // `used` does not exceed `size`, so the subtraction cannot wrap. One entry that fails here
      // keeps the whole table from being written.
      if (number < 0 || number >= _fileOffsets->getCount() || length + kEntryOverhead > size - used) {
        fits = false;
        continue;
      }
      storePackedWord(bytes + used, length);
      std::memcpy(bytes + used + 4, name, length);
      storePackedWord(bytes + used + 4 + length, static_cast<uint32_t>(longs(_fileOffsets)[number]));
      storePackedWord(bytes + used + 8 + length, static_cast<uint32_t>(longs(_fileSizes)[number]));
      used += length + kEntryOverhead;
    }
  }
  bool written = false;
  if (fits && used == size) {
    context->setBufferWithSize(_writeFileDescriptor, bytes, size);
    // Archive size less table size is the table's offset: 1060 - 60 = 1000.
    written = context->write(_writeFileDescriptor, size, _archiveHeader->_archiveSize - size);
    context->setBufferWithSize(_writeFileDescriptor, nullptr, 0);
  }
  pool->free(bytes);
  return written;
}

// Lets queued work finish, appends the file, then writes header and table. An archive that was
// opened, not newly made, refuses a name it already holds; a new one stores another copy.
bool igPackedArchive::write(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) {
  waitForIdle();
  if (!_newArchive && hasFile(descriptor)) return false;
  if (!addFile(descriptor, data, size, position)) return false;
  const bool result = writeHeader();
  writeTableOfContents();
  return result;
}

// Writes the bytes first and changes the index and the header fields only after the write
// succeeded, so a failed write leaves both as they were.
bool igPackedArchive::addFile(igFileDescriptor* descriptor, void* data, uint64_t size, uint64_t position) {
  // Where a positioned append would leave its bytes is not said by the
  // table: files are appended whole.
  if (position != 0) return false;
  // Offsets and sizes are stored as signed 32-bit values.
  const uint64_t end = getEndOffset();
  const char* name = descriptor->_qualifiedFilename.getString();
  const unsigned int length = name ? static_cast<unsigned int>(std::strlen(name)) : 0;
  // The end marker's name is the table's own.
  if (!name || std::strstr(name, kEndMarker) ||
      end + size + _archiveHeader->_tocSize + length + kEntryOverhead > 0x7FFFFFFFu)
    return false;
  igFileContext* context = igFileContext::getFileContext();
  igFileDescriptor* written = openArchiveFile(igFileDescriptor::kWrite);
  if (!context || !written) {
    igObject::releaseIfSet(written);
    return false;
  }
  if (!_writeFileDescriptor) assignCounted(_writeFileDescriptor, written);
  context->setBufferWithSize(written, data, static_cast<unsigned int>(size));
  const bool ok = context->write(written, size, end + position);
  context->setBufferWithSize(written, nullptr, 0);
  written->release();
  if (!ok) return false;
  // The new bytes may lie over the old table, so it has to be written again, at deactivation if
  // not before.
  _syncTOC = true;
  descriptor->_fileSize = size;
  // A name written again names its new copy; its entry is counted once.
  const bool again = hasFile(descriptor);
  // `again` is taken before this line, since recording the name makes hasFile true for it.
  if (!recordFile(descriptor->_qualifiedFilename, end, size)) return false;
  const unsigned int entry = length + kEntryOverhead;
  // With table offset 1000, table size 40 and archive size 1040, a file of 300 bytes under a new
  // name of 8 characters adds an entry of 20: the three become 1300, 60 and 1360. Under a name
  // already present the table size stays 40 and the archive size becomes 1340.
  if (!again) {
    if (_serializeBufferSize < entry) _serializeBufferSize = entry;
    _archiveHeader->_archiveSize += entry;
    _archiveHeader->_tocSize += entry;
  }
  igStringRef marker;
  marker.adopt(igInternShared(kEndMarker));
  if (const int number = findFile(marker); number >= 0) longs(_fileOffsets)[number] = end + size;
  _archiveHeader->_tocOffset += size;
  _archiveHeader->_archiveSize += size;
  return true;
}

// --- Opening and closing -------------------------------------------------------

igFileDescriptor* igPackedArchive::open(igFileDescriptor* descriptor, const char* name, int mode) {
  igStringRef pooled;
  pooled.adopt(igInternShared(name));
  const int number = findFile(pooled);
  if ((number >= 0 && mode == igFileDescriptor::kWrite) || (number < 0 && mode == igFileDescriptor::kRead))
    return nullptr;
  if (number >= 0) descriptor->_fileSize = longs(_fileSizes)[number];
  if (igFileDescriptor* file = openArchiveFile(mode)) {
    // A file being written takes the handle of the archive file itself, which is why isValidHandle
    // asks the target's archive.
    if (mode == igFileDescriptor::kWrite) descriptor->_fileHandle = file->_fileHandle;
    descriptor->_qualifiedFilename = pooled;
    descriptor->_filename = pooled;
    file->release();
  }
  descriptor->addRef();
  return descriptor;
}

// A descriptor returned here carries a reference that the caller has to release. Writers share
// `_writeFileDescriptor` once it is set; reads open the archive file anew, so each work item has a
// buffer and progress of its own.
igFileDescriptor* igPackedArchive::openArchiveFile(int mode) {
  if (mode == igFileDescriptor::kWrite && _writeFileDescriptor) {
    _writeFileDescriptor->addRef();
    return _writeFileDescriptor;
  }
  igFileContext* context = igFileContext::getFileContext();
  return context ? context->open(_target, _archiveFilename.getString(), mode) : nullptr;
}

bool igPackedArchive::closeArchiveFile(igFileDescriptor* descriptor) {
  igFileContext* context = igFileContext::getFileContext();
  return context && context->close(descriptor);
}

// Takes a settled descriptor off the work items that hold it and closes an item's archive file
// once no request is left on it. Items whose file is still being read are left alone.
bool igPackedArchive::close(igFileDescriptor* descriptor) {
  bool result = true;
  if (isSettled(descriptor)) {
    for (int i = 0; i < _workList->getCount() && result; ++i) {
      igWorkItem* item = _workList->getItem(i);
      igFileDescriptor* file = item->_archiveFileDescriptor;
      if (file && !isSettled(file)) continue;
      igFileDescriptorList* requests = item->_schedulerFileDescriptors;
      if (requests->removeAll(descriptor) == 0 || requests->getCount() != 0 || !file) continue;
      if (!closeArchiveFile(file)) result = false;
    }
  }
  descriptor->_state = igFileDescriptor::kClosed;
  return result;
}

void igPackedArchive::closeArchiveFiles() {
  igFileContext* context = igFileContext::getFileContext();
  for (igFileDescriptor** field : {&_fileDescriptor, &_writeFileDescriptor}) {
    if (!*field) continue;
    if (context) context->close(*field);
    assignCounted<igFileDescriptor>(*field, nullptr);
  }
}

bool igPackedArchive::deactivate() {
  // The pending header and table go out first, while the write descriptor and the index can still
  // be used.
  if (_syncTOC && _activated) {
    writeHeader();
    writeTableOfContents();
  }
  const bool result = igArchive::deactivate();
  // A borrowed chunk size is borrowed again at the next activation.
  if (_nextAvailableArchive) _bufferSize = 0;
  _nextAvailableArchive = nullptr;
  closeArchiveFiles();
  // With no offsets left, a number that the index still gives fails the range checks in
  // getFileOffset, getEndOffset and requestSpan.
  _fileOffsets->setCount(0, igUnsignedLongList::kElementSize);
  return result;
}

// --- Lookups -------------------------------------------------------------------

bool igPackedArchive::hasFile(igFileDescriptor* descriptor) { return findFile(descriptor->_qualifiedFilename) >= 0; }

uint64_t igPackedArchive::getFileOffset(igFileDescriptor* descriptor) {
  const int number = findFile(descriptor->_qualifiedFilename);
  return number >= 0 && number < _fileOffsets->getCount() ? longs(_fileOffsets)[number] : 0;
}

uint64_t igPackedArchive::getStoredFileSize(igFileDescriptor* descriptor) {
  const int number = findFile(descriptor->_qualifiedFilename);
  return number >= 0 ? longs(_fileSizes)[number] : 0;
}

uint64_t igPackedArchive::getEndOffset() {
  igStringRef marker;
  marker.adopt(igInternShared(kEndMarker));
  const int number = findFile(marker);
  return number >= 0 && number < _fileOffsets->getCount() ? longs(_fileOffsets)[number] : _archiveHeader->_tocOffset;
}

bool igPackedArchive::isValidHandle(void* handle) {
  igFileContext* context = igFileContext::getFileContext();
  igFileScheduler* scheduler = context ? context->findScheduler(_target) : nullptr;
  return scheduler && scheduler->_archive && scheduler->_archive->isValidHandle(handle);
}

// The caller owns the returned list. Names that contain the end marker's text are left out;
// addFile refuses such names, so no file it added is missing.
igStringRefList* igPackedArchive::listFiles() {
  igStringRefList* names = igStringRefList::instantiateFromPool(poolOr("List", getMemoryPool()));
  if (!names) return nullptr;
  for (int b = 0; b < _fileIndices->getCount(); ++b) {
    auto* bucket = static_cast<igStringHashBucket*>(_fileIndices->get(b));
    if (!bucket) continue;
    for (int k = 0; k < bucket->getCount(); ++k) {
      const igStringRef& name = bucket->_keyList->get(k);
      if (name.getString() && !std::strstr(name.getString(), kEndMarker)) names->append(name);
    }
  }
  return names;
}

igStringRefList* igPackedArchive::listFilesRecursive() { return listFiles(); }

// --- Work items ----------------------------------------------------------------

bool igPackedArchive::requestSpan(igFileDescriptor* descriptor, uint64_t& start, uint64_t& count) {
  // Turns a request into a place in the archive file. For 300 bytes stored at 1000, a request for
  // 100 bytes from 250 gives start 1250 and count 50; from 300 on, the count is 0. On false both
  // outputs stay unset.
  const int number = findFile(descriptor->_qualifiedFilename);
  if (number < 0 || number >= _fileOffsets->getCount()) return false;
  const uint64_t stored = longs(_fileSizes)[number];
  // Never past the stored file: what follows it is another file's.
  const uint64_t within = descriptor->_readOffset < stored ? stored - descriptor->_readOffset : 0;
  start = longs(_fileOffsets)[number] + descriptor->_readOffset;
  count = descriptor->_size < within ? descriptor->_size : within;
  return true;
}

// Makes work items out of requests: a large file gets one item per chunk, and neighbours in the
// archive share one read. Requests are taken in the order given and not sorted, so only runs
// already in the archive's order are joined.
void igPackedArchive::makeWorkList(igFileDescriptorList* requests) {
  int i = 0;
  while (i < requests->getCount()) {
    igFileDescriptor* descriptor = requests->getDescriptor(i);
    if (!descriptor) {
      ++i;
      continue;
    }
    // A set reads whole stored files into the buffer: a file larger than
    // the buffer is read in chunks of the request's part, however small.
    if (descriptor->_size >= _bufferSize || (hasFile(descriptor) && getStoredFileSize(descriptor) > _bufferSize)) {
      if (!buildChunkedWorkSet(descriptor)) {
        descriptor->_state = igFileDescriptor::kError;
        descriptor->_errorStatus.adopt(igInternShared("makeWorkList: buildChunkedWorkSet() failed!"));
      }
      ++i;
      continue;
    }
    auto* members = igFileDescriptorList::instantiateFromPool(poolOr("Temporary", getMemoryPool()));
    if (!members) return;
    members->append(descriptor);
    int j = i + 1;
    const uint64_t first = getFileOffset(descriptor);
    // Only a stored file gathers others into its set.
    const bool stored = hasFile(descriptor);
    // The stored place of the set's last file so far.
    uint64_t lastOffset = first;
    uint64_t lastSize = getStoredFileSize(descriptor);
    for (; stored && j < requests->getCount(); ++j) {
      igFileDescriptor* candidate = requests->getDescriptor(j);
      if (!candidate || candidate->_size >= _bufferSize || !hasFile(candidate)) break;
      const uint64_t offset = getFileOffset(candidate);
      const uint64_t size = getStoredFileSize(candidate);
      const uint64_t gap = offset - lastOffset;
      // The gap runs from start to start. After a file of 500 bytes at 1000, one at 1500 joins
      // because the gap equals that size; one at 1800 joins only when `_fileDistanceLimit` is at
      // least 800. The first test also discards a gap that wrapped because the offset lies lower.
      const bool after = offset > lastOffset && (gap <= _fileDistanceLimit || gap == lastSize);
      // The span is measured from the first file's start to this one's end, gaps included, and has
      // to fit in one buffer.
      if (!after || offset + size - first > _bufferSize) break;
      members->append(candidate);
      lastOffset = offset;
      lastSize = size;
    }
    // A small request for a name that is not stored arrives here alone, and the failure gives it
    // its error state.
    if (!buildPackedWorkSet(members))
      for (int m = 0; m < members->getCount(); ++m) {
        igFileDescriptor* member = members->getDescriptor(m);
        member->_state = igFileDescriptor::kError;
        member->_errorStatus.adopt(igInternShared("makeWorkList: buildPackedWorkSet() failed!"));
      }
    members->release();
    i = j;
  }
  // serviceStep takes the last item, so the list is turned round to serve the requests in their
  // order.
  reverseWorkList();
}

bool igPackedArchive::buildChunkedWorkSet(igFileDescriptor* descriptor) {
  uint64_t start;
  uint64_t count;
  if (_bufferSize == 0 || !requestSpan(descriptor, start, count)) {
    descriptor->_errorStatus.adopt(igInternShared("buildChunkedWorkSet(): populate failed!"));
    return false;
  }
  // An empty file, or a start at or past its end, leaves nothing to read, so the request is
  // settled without a work item.
  if (count == 0) {
    finishRequest(descriptor);
    return true;
  }
  // Rounds up: 2500 bytes with a buffer of 1024 make 3 chunks of 1024, 1024 and 452 bytes, at 0,
  // 1024 and 2048 from the start.
  const uint64_t chunks = (count + _bufferSize - 1) / _bufferSize;
  for (uint64_t i = 0; i < chunks; ++i) {
    igWorkItem* item = igWorkItem::instantiateFromPool(getMemoryPool());
    if (!item) {
      descriptor->_errorStatus.adopt(igInternShared("buildChunkedWorkSet(): populate failed!"));
      return false;
    }
    const uint64_t done = i * _bufferSize;
    item->_readOffset = start + done;
    item->_size = static_cast<unsigned int>(count - done < _bufferSize ? count - done : _bufferSize);
    // With a buffer of its own the archive reads each chunk there, and copyChunk copies it on.
    // Without one the chunk goes straight to its place in the request's buffer. When the request
    // has none either, the item has no buffer and the data stays with the lender.
    item->_buffer = _buffer ? _buffer : descriptor->_buffer ? static_cast<char*>(descriptor->_buffer) + done : nullptr;
    item->_schedulerFileDescriptors->append(descriptor);
    _workList->append(item);
    item->release();
  }
  return true;
}

bool igPackedArchive::buildPackedWorkSet(igFileDescriptorList* members) {
  if (members->getCount() == 0) return false;
  for (int m = 0; m < members->getCount(); ++m)
    if (!hasFile(members->getDescriptor(m))) return false;
  igFileDescriptor* first = members->getDescriptor(0);
  igFileDescriptor* last = members->getDescriptor(members->getCount() - 1);
  igWorkItem* item = igWorkItem::instantiateFromPool(getMemoryPool());
  if (!item) return false;
  item->_readOffset = getFileOffset(first);
  // Files of 500 bytes at 1000 and 700 at 1500 give 1500 + 700 - 1000 = 1200. This counts on the
  // members lying in order of offset.
  item->_size = static_cast<unsigned int>(getFileOffset(last) + getStoredFileSize(last) - item->_readOffset);
  item->_buffer = _buffer;
  item->_schedulerFileDescriptors->appendList(members);
  _workList->append(item);
  item->release();
  return true;
}

// The requests are marked before the read is started, because serviceStep fails or finishes only
// those it finds in kReading when a file ends early.
void igPackedArchive::read(igWorkItem* item) {
  igFileDescriptorList* requests = item->_schedulerFileDescriptors;
  for (int i = 0; i < requests->getCount(); ++i) {
    igFileDescriptor* request = requests->getDescriptor(i);
    request->_state = igFileDescriptor::kReading;
    request->_status = igFileDescriptor::kPartial;
  }
  if (igFileContext* context = igFileContext::getFileContext())
    context->read(item->_archiveFileDescriptor, item->_size, item->_readOffset);
}

// --- Service -------------------------------------------------------------------

void igPackedArchive::service() {
  igArchive::service();
  // A lender stays locked while a borrower still needs the chunk in its buffer; the borrower's
  // distributeData or copyChunk clears the lock.
  if (_lock || isIdle()) return;
  runBudgeted([](igArchive* archive) { static_cast<igPackedArchive*>(archive)->serviceStep(); });
}

// The first step on an item opens the archive file and starts the read; later steps see how far it
// has come, hand out what arrived and take the item off once it is done. The work list must not be
// empty, which service checks through isIdle.
void igPackedArchive::serviceStep() {
  igWorkItem* item = _workList->getItem(_workList->getCount() - 1);
  // Held across the step, since the remove below may drop the last other reference while the item
  // is in use.
  item->addRef();
  // Its requests lie in order of their stored offsets: makeWorkList builds
  // each set in that order.
  igFileDescriptorList* requests = item->_schedulerFileDescriptors;
  igFileDescriptor* file = item->_archiveFileDescriptor;
  bool finished = false;
  if (!file) {
    file = openArchiveFile(igFileDescriptor::kRead);
    if (file) {
      assignCounted(item->_archiveFileDescriptor, file);
      file->release();
      if (igFileContext* context = igFileContext::getFileContext())
        context->setBufferWithSize(file, item->_buffer, item->_size);
      read(item);
    } else {
      for (int i = 0; i < requests->getCount(); ++i) {
        igFileDescriptor* request = requests->getDescriptor(i);
        request->_state = igFileDescriptor::kError;
        request->_errorStatus.adopt(igInternShared("serviceStep(): could not open the archive file!"));
      }
      finished = true;
    }
  } else {
    // A span of empty files completes without a byte: it is handed out too.
    if (file->_bytesProcessed != 0 || file->_status == igFileDescriptor::kComplete) {
      igFileDescriptor* only = requests->getCount() == 1 ? requests->getDescriptor(0) : nullptr;
      // A single request larger than its item is spread over several chunks or reaches past the
      // end of its file, and goes to copyChunk: 2500 bytes asked, 1024 in the item. Anything else
      // is covered by this one span.
      if (requests->getCount() > 1 || (only && only->_size <= item->_size))
        distributeData(item);
      else if (only)
        copyChunk(item);
    }
    if (file->_status == igFileDescriptor::kComplete && file->_state != igFileDescriptor::kReading) {
      finished = true;
    } else if (file->_state != igFileDescriptor::kReading) {
      // The archive file failed or ended early: what did not arrive fails.
      for (int i = 0; i < requests->getCount(); ++i) {
        igFileDescriptor* request = requests->getDescriptor(i);
        if (request->_state != igFileDescriptor::kReading) continue;
        uint64_t start;
        uint64_t count;
        if (file->_state != igFileDescriptor::kError && requestSpan(request, start, count) &&
            request->_bytesProcessed == count) {
          finishRequest(request);
          continue;
        }
        request->_state = igFileDescriptor::kError;
        request->_errorStatus.adopt(igInternShared(file->_errorStatus.getString()
                                                       ? file->_errorStatus.getString()
                                                       : "serviceStep(): the archive file ended early!"));
      }
      finished = true;
    }
    if (finished) closeArchiveFile(file);
  }
  if (finished) _workList->remove(item);
  item->release();
}

// A request that asked for more than was stored ends ready but partial: 100 asked, 50 delivered.
void igPackedArchive::finishRequest(igFileDescriptor* descriptor) {
  descriptor->_status =
      descriptor->_bytesProcessed == descriptor->_size ? igFileDescriptor::kComplete : igFileDescriptor::kPartial;
  descriptor->_state = igFileDescriptor::kReady;
}

// Hands each request its part of the span. It can run at several steps while the read goes on, so
// it sets the byte counts outright instead of adding to them.
void igPackedArchive::distributeData(igWorkItem* item) {
  igFileDescriptor* file = item->_archiveFileDescriptor;
  const uint64_t received = file->_bytesProcessed < item->_size ? file->_bytesProcessed : item->_size;
  const char* span = static_cast<const char*>(item->_buffer);
  // An item without a buffer has its bytes in the lender's; a null pointer from there skips the
  // copying in this step.
  if (!span && _nextAvailableArchive)
    span = static_cast<const char*>(_nextAvailableArchive->getBufferPointer(file->_readOffset));
  igFileDescriptorList* requests = item->_schedulerFileDescriptors;
  for (int i = 0; span && i < requests->getCount(); ++i) {
    igFileDescriptor* request = requests->getDescriptor(i);
    uint64_t start;
    uint64_t count;
    if (!requestSpan(request, start, count) || start < item->_readOffset) break;
    const uint64_t from = start - item->_readOffset;
    // The loop stops at the first request that has not fully arrived. With 600 bytes received of a
    // span from 1000, a file of 500 at 1000 is handed out, and one of 700 at 1500 waits, as 500 +
    // 700 is more than 600.
    if (from + count > received) break;
    // At most what the request asked for, never past its stored file.
    char* destination = static_cast<char*>(request->_buffer);
    // The bytes may already be in place, when the item read straight into the request's buffer;
    // then nothing is copied. memmove also allows for source and destination that overlap.
    if (destination && destination != span + from) std::memmove(destination, span + from, static_cast<size_t>(count));
    request->_bytesProcessed = count;
  }
  // The lender's chunk has been handed out (a set is one chunk): let it go on.
  if (!_buffer && _nextAvailableArchive) _nextAvailableArchive->_lock = false;
  if (file->_status == igFileDescriptor::kComplete)
    for (int i = 0; i < requests->getCount(); ++i) finishRequest(requests->getDescriptor(i));
  else if (file->_state == igFileDescriptor::kError)
    for (int i = 0; i < requests->getCount(); ++i) requests->getDescriptor(i)->_state = igFileDescriptor::kError;
}

// Takes over one finished chunk of a request. `_bytesProcessed` doubles as the write position,
// which holds because chunks are served in order: after 1024 and 2048, the last 452 bytes bring it
// to 2500.
void igPackedArchive::copyChunk(igWorkItem* item) {
  igFileDescriptor* file = item->_archiveFileDescriptor;
  igFileDescriptor* request = item->getDescriptor();
  if (file->_state == igFileDescriptor::kError) {
    request->_state = igFileDescriptor::kError;
    return;
  }
  if (file->_state != igFileDescriptor::kReady || file->_status != igFileDescriptor::kComplete) return;
  if (_buffer && request->_buffer)
    std::memcpy(static_cast<char*>(request->_buffer) + request->_bytesProcessed, item->_buffer, item->_size);
  // A chunk read without a buffer stays in the lender's: let it go on.
  if (!_buffer && _nextAvailableArchive) _nextAvailableArchive->_lock = false;
  request->_bytesProcessed += item->_size;
  uint64_t start;
  uint64_t count;
  // The goal is what the stored file can give, not what was asked, so a request reaching past the
  // end still finishes.
  if (!requestSpan(request, start, count) || request->_bytesProcessed >= count) finishRequest(request);
}

// --- Cancelling ----------------------------------------------------------------

bool igPackedArchive::cancel(igFileDescriptor* descriptor) {
  igArchive::cancel(descriptor);
  if (isIdle()) return true;
  igWorkItem* current = _workList->getItem(_workList->getCount() - 1);
  igFileDescriptorList* requests = current->_schedulerFileDescriptors;
  // The item's requests share one read, so it is cancelled only when all of them are stopping; one
  // that still waits for its bytes keeps it going.
  for (int i = 0; i < requests->getCount(); ++i)
    if (requests->getDescriptor(i)->_state != igFileDescriptor::kStopping) return true;
  if (current->_archiveFileDescriptor)
    if (igFileContext* context = igFileContext::getFileContext()) context->cancel(current->_archiveFileDescriptor);
  return true;
}

// Items that have not begun have no archive file yet and are passed over; the others have their
// reads cancelled before the base class takes its turn.
bool igPackedArchive::cancelAll() {
  if (igFileContext* context = igFileContext::getFileContext())
    for (int i = 0; i < _workList->getCount(); ++i)
      if (igFileDescriptor* file = _workList->getItem(i)->_archiveFileDescriptor) context->cancel(file);
  return igArchive::cancelAll();
}

}  // namespace Gap::Core
