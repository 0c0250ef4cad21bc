/*
 * Maps file names to cached sizes and shared device handles, and cuts requests into work items. A
 * qualified name leads through the hashed index to a file number, which selects the entry in both
 * _fileSizes and _fileHandles, so the two lists must grow together. activate converts the pre- and
 * post-names before it builds the index, because later lookups use names put together from them.
 * The archive's own request, _fileSizeFileDescriptor, is reused for measuring files and closing
 * leftover handles, so its contents last only until the next such use.
 */
#include "engine/core/io/igDeviceArchive.h"

#include <cctype>
#include <cstring>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Qualified names and converted pre- and post-names are built in texts of
// this size; longer ones are refused.
constexpr std::size_t kPathSize = igDeviceArchive::kQualifiedNameSize;

// openHandle creates igRefCountedFileHandle objects, so that class is listed as a dependency; the
// null ends the list.
const igClassFunction kDeviceArchiveDependencies[] = {&igRefCountedFileHandle::registerClass, nullptr};

void storeInterned(igStringRef& field, const char* text) { field.adopt(text ? igInternShared(text) : nullptr); }

// A missing string reads as empty, which lets qualifyName measure and join the parts without null
// tests.
const char* text(const igStringRef& ref) { return ref.getString() ? ref.getString() : ""; }

}  // namespace

IG_FIELDS(igDeviceArchive) = {
    IG_FIELD(igBoolMetaField, _canWrite),
    IG_FIELD(igObjectRefMetaField, _fileHandles).constructed(),
    IG_FIELD(igStringMetaField, _preName),
    IG_FIELD(igStringMetaField, _postName),
    IG_FIELD(igUnsignedIntMetaField, _readDataRate),
    IG_FIELD(igUnsignedIntMetaField, _seekTime),
    IG_FIELD(igBoolMetaField, _buildFileIndices).value(true),
    IG_FIELD(igObjectRefMetaField, _fileSizeFileDescriptor).constructed(),
};

IG_DEFINE_META(igDeviceArchive, igArchive, .abstract = true, .fields = &igDeviceArchive::_fields,
               .dependencies = kDeviceArchiveDependencies, .libraryGuard = &igCoreLibraryGuard)

bool igDeviceArchive::activate() {
  for (igStringRef* name : {&_preName, &_postName}) {
    if (!name->getString()) continue;
    char converted[kPathSize];
    // The limit includes the terminator: a name of 255 characters is accepted, one of 256 is
    // refused.
    if (std::strlen(name->getString()) >= kPathSize) {
      _fileSizeFileDescriptor->_state = igFileDescriptor::kError;
      storeInterned(_fileSizeFileDescriptor->_errorStatus, "activate(): name too long!");
      return false;
    }
    convertPath(converted, name->getString());
    storeInterned(*name, converted);
  }
  // Only the value -1 is replaced; any other alignment stays as set. This comes before the base
  // activation, which therefore runs with the final value.
  if (_alignment == -1) _alignment = 512;
  const bool activated = igArchive::activate();
  if (activated) {
    // Outstanding work is finished first, because indexing calls the device directly instead of
    // going through the work list.
    if (igFileContext* context = igFileContext::getFileContext()) context->finishAll();
    buildFileIndices();
  }
  return activated;
}

bool igDeviceArchive::deactivate() {
  // The returned result is the base class's alone; a handle that fails to close below does not
  // change it.
  const bool result = igArchive::deactivate();
  // Handles still shared (a request cancelled or failed between its items)
  // close with the archive instead of staying open on the device.
  for (int n = 0; n < _fileHandles->getCount(); ++n) {
    auto* handle = static_cast<igRefCountedFileHandle*>(_fileHandles->get(n));
    if (!handle || !isValidHandle(handle->_fileHandle)) continue;
    // closeDevice takes a request rather than a bare handle, so the archive's own request carries
    // each handle in turn.
    _fileSizeFileDescriptor->_fileHandle = handle->_fileHandle;
    closeDevice(_fileSizeFileDescriptor);
  }
  _fileHandles->clear();
  return result;
}

bool igDeviceArchive::qualifyName(const char* name, char (&qualified)[kQualifiedNameSize]) {
  // The parts are measured before anything is copied: 10, 240 and 5 characters make 255 and fit,
  // while one more is refused because the terminator needs the last byte.
  const std::size_t length = std::strlen(text(_preName)) + std::strlen(name ? name : "") + std::strlen(text(_postName));
  if (length >= kPathSize) return false;
  std::strcpy(qualified, text(_preName));
  std::strcat(qualified, name ? name : "");
  std::strcat(qualified, text(_postName));
  // Without case sensitivity, names that differ only in case must reach the same index entry. The
  // cast to unsigned char is needed because toupper is undefined for negative char values.
  if (!_caseSensitive)
    for (char* c = qualified; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  // Source and destination are the same text, so every convertPath implementation has to work in
  // place.
  convertPath(qualified, qualified);
  return true;
}

bool igDeviceArchive::setDescriptorName(igFileDescriptor* descriptor, const char* name) {
  storeInterned(descriptor->_filename, name);
  char qualified[kPathSize];
  if (!qualifyName(name, qualified)) {
    // The old qualified name is cleared so that a failed request cannot still refer to the file it
    // named before.
    descriptor->_qualifiedFilename = igStringRef();
    descriptor->_state = igFileDescriptor::kError;
    storeInterned(descriptor->_errorStatus, "setDescriptorName(): name too long!");
    return false;
  }
  storeInterned(descriptor->_qualifiedFilename, qualified);
  return true;
}

bool igDeviceArchive::renameDevice(const char*, const char*) { return false; }

bool igDeviceArchive::removeDevice(const char*) { return false; }

// The result points into the storage of _fileSizes and is good only until that list grows.
uint64_t* igDeviceArchive::indexedSize(const char* qualified) {
  igStringRef name;
  name.adopt(igInternShared(qualified));
  const int n = findFile(name);
  return n >= 0 && n < _fileSizes->getCount() ? static_cast<uint64_t*>(_fileSizes->getData()) + n : nullptr;
}

bool igDeviceArchive::renameFile(const char* from, const char* to) {
  char source[kPathSize], target[kPathSize];
  // The device call stands last, so nothing is renamed unless writing is allowed and both names
  // fit.
  if (!_canWrite || !qualifyName(from, source) || !qualifyName(to, target) || !renameDevice(source, target))
    return false;
  uint64_t* moved = indexedSize(source);
  uint64_t size = moved ? *moved : 0;
  // The source is zeroed before the target is written, so renaming a file to its own name keeps
  // its size: 100 becomes 0 and then 100 again.
  if (moved) *moved = 0;
  // A target that is not indexed gets no entry here; it is measured and indexed when it is next
  // opened for reading.
  if (uint64_t* replaced = indexedSize(target)) {
    if (!moved) {
      // The moved file was never indexed: the device tells its size (the
      // name is indexed already, so the index does not grow).
      _fileSizeFileDescriptor->_qualifiedFilename.adopt(igInternShared(target));
      // indexFile sets the size only when it can measure the file, so without this reset a failure
      // would leave the size of some earlier file.
      _fileSizeFileDescriptor->_fileSize = 0;
      registerFile();
      size = _fileSizeFileDescriptor->_fileSize;
    }
    *replaced = size;
  }
  return true;
}

bool igDeviceArchive::removeFile(const char* name) {
  char path[kPathSize];
  if (!_canWrite || !qualifyName(name, path) || !removeDevice(path)) return false;
  // The entry stays because file numbers are list positions; taking one out would shift the
  // numbers of later files.
  if (uint64_t* size = indexedSize(path)) *size = 0;
  return true;
}

void igDeviceArchive::reserveFileEntries(int n) {
  if (n < 0) return;
  resetFileIndex(n);
  // Capacity is set only when it covers the current count, so existing entries are not cut off.
  if (n >= _fileSizes->getCount()) _fileSizes->setCapacity(n, igUnsignedLongList::kElementSize);
  if (n >= _fileHandles->getCount()) _fileHandles->setCapacity(n, 4);
}

void igDeviceArchive::addFileEntry() {
  const int n = _fileSizes->getCount();
  // A non-zero result means the list did not grow. The handle list is then left alone too, and
  // callers notice the failure by comparing the count.
  if (_fileSizes->setCountAndGrow(n + 1, igUnsignedLongList::kElementSize) != 0) return;
  static_cast<uint64_t*>(_fileSizes->getData())[n] = 0;
  _fileHandles->setCount(n + 1);
}

bool igDeviceArchive::registerFile() {
  _fileSizeFileDescriptor->_state = igFileDescriptor::kReady;
  return indexFile(_fileSizeFileDescriptor);
}

bool igDeviceArchive::indexFile(igFileDescriptor* descriptor) {
  bool measured = false;
  // This handle belongs to the request alone: it is not entered in _fileHandles and is closed
  // again below.
  descriptor->_fileHandle = openDevice(descriptor);
  uint64_t size = 0;
  if (isValidHandle(descriptor->_fileHandle) && getFileSize(descriptor, size)) {
    measured = true;
    descriptor->_fileSize = size;
    if (findFile(descriptor->_qualifiedFilename) < 0) {
      // The next free number is the current count: with 5 files indexed, the new one becomes
      // number 5, the position addFileEntry appends.
      const int n = _fileSizes->getCount();
      if (_fileIndices->insert(descriptor->_qualifiedFilename, n, igHashStringRef(descriptor->_qualifiedFilename))) {
        addFileEntry();
        if (n < _fileSizes->getCount()) static_cast<uint64_t*>(_fileSizes->getData())[n] = size;
      }
    }
  }
  const bool closed = closeDevice(descriptor);
  return measured && closed;
}

void igDeviceArchive::buildFileIndices() {
  igStringRefList* names = nullptr;
  if (_buildFileIndices) names = _recursive ? listFilesRecursive() : listFiles();
  // With indexing switched off or no files listed, the index starts empty and files enter it as
  // they are opened.
  if (!names || names->getCount() == 0) {
    reserveFileEntries(32);
    igObject::releaseIfSet(names);
    return;
  }
  reserveFileEntries(names->getCount());
  if (igFileContext* context = igFileContext::getFileContext()) context->finishAll();
  for (int i = 0; i < names->getCount(); ++i) {
    const char* name = names->get(i).getString();
    if (!name) continue;
    char upper[kPathSize];
    // A name of 256 characters or more is not copied; setDescriptorName then refuses it and the
    // loop goes on with the next file.
    if (!_caseSensitive && std::strlen(name) < kPathSize) {
      std::strcpy(upper, name);
      for (char* c = upper; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
      name = upper;
    }
    if (setDescriptorName(_fileSizeFileDescriptor, name)) registerFile();
  }
  names->release();
}

// Works in three steps: find or create the file number, find or open the shared handle in that
// slot, then count this request as one more user. An unknown file opened for reading must first be
// measured on the device, while one opened for writing is entered with size 0, since it need not
// exist yet.
bool igDeviceArchive::openHandle(igFileDescriptor* descriptor) {
  int n = findFile(descriptor->_qualifiedFilename);
  if (n < 0 && descriptor->_qualifiedFilename.getString()) {
    // Queued work is finished before the index grows or the archive's own request is overwritten.
    waitForIdle();
    if (descriptor->_mode == igFileDescriptor::kRead) {
      _fileSizeFileDescriptor->_qualifiedFilename = descriptor->_qualifiedFilename;
      if (registerFile()) n = findFile(descriptor->_qualifiedFilename);
    } else if (descriptor->_mode == igFileDescriptor::kWrite) {
      const int number = _fileSizes->getCount();
      if (_fileIndices->insert(descriptor->_qualifiedFilename, number,
                               igHashStringRef(descriptor->_qualifiedFilename))) {
        addFileEntry();
        if (number < _fileSizes->getCount()) n = number;
      }
    }
  }
  if (n >= 0 && n < _fileHandles->getCount()) {
    auto* handle = static_cast<igRefCountedFileHandle*>(_fileHandles->get(n));
    if (!handle) {
      auto* made = igRefCountedFileHandle::instantiateFromPool(getMemoryPool());
      if (made) {
        made->_fileHandle = openDevice(descriptor);
        // Only a valid handle is stored, and the list's reference keeps it alive after the release
        // below. An invalid one is dropped, so the slot stays empty and a later open tries again.
        if (isValidHandle(made->_fileHandle)) _fileHandles->set(n, made);
        handle = isValidHandle(made->_fileHandle) ? made : nullptr;
        made->release();
      }
    }
    if (handle && isValidHandle(handle->_fileHandle)) {
      ++handle->_fileHandleRefCount;
      descriptor->_fileHandle = handle->_fileHandle;
      return true;
    }
  }
  descriptor->_state = igFileDescriptor::kError;
  storeInterned(descriptor->_errorStatus, "openHandle(): could not open file handle!");
  return false;
}

igFileDescriptor* igDeviceArchive::open(igFileDescriptor* descriptor, const char* name, int mode) {
  if (!setDescriptorName(descriptor, name)) return nullptr;
  bool opened = false;
  if (mode == igFileDescriptor::kWrite) {
    if (_canWrite) openHandle(descriptor);
    opened = true;
  } else if (const int n = findFile(descriptor->_qualifiedFilename); n >= 0) {
    descriptor->_fileSize = static_cast<const uint64_t*>(_fileSizes->getData())[n];
    opened = true;
  } else if (openHandle(descriptor)) {
    // close accepts only ready or failed requests, so the state is switched for the call and then
    // put back.
    const int saved = descriptor->_state;
    descriptor->_state = igFileDescriptor::kReady;
    if (close(descriptor)) {
      descriptor->_state = saved;
      // openHandle has already indexed the name, so this pass serves to put the measured size into
      // the caller's request.
      opened = indexFile(descriptor);
    }
  }
  if (!opened) return nullptr;
  // The caller receives a reference of its own and has to release it.
  descriptor->addRef();
  return descriptor;
}

bool igDeviceArchive::close(igFileDescriptor* descriptor) {
  if (descriptor->_state != igFileDescriptor::kReady && descriptor->_state != igFileDescriptor::kError) return false;
  const int n = findFile(descriptor->_qualifiedFilename);
  if (n < 0) {
    descriptor->_state = igFileDescriptor::kError;
    storeInterned(descriptor->_errorStatus, "close(): could not find file!");
    return false;
  }
  auto* handle = n < _fileHandles->getCount() ? static_cast<igRefCountedFileHandle*>(_fileHandles->get(n)) : nullptr;
  // An empty slot is normal: a known file opened for reading takes its size from the index without
  // a device handle, so there is nothing to close.
  if (!handle) {
    descriptor->_state = igFileDescriptor::kClosed;
    return true;
  }
  if (descriptor->_mode == igFileDescriptor::kWrite) {
    // Queued writes must reach the device before the size is read. If it cannot be read, the index
    // keeps the old size.
    waitForIdle();
    uint64_t size;
    if (getFileSize(descriptor, size)) static_cast<uint64_t*>(_fileSizes->getData())[n] = size;
  }
  descriptor->_state = igFileDescriptor::kClosed;
  if (handle->_fileHandleRefCount > 0) --handle->_fileHandleRefCount;
  // With three users the first two closes bring the count to 2 and 1 and stop here; the third
  // reaches 0 and closes the device file.
  if (handle->_fileHandleRefCount > 0) return true;
  if (!closeDevice(descriptor)) return false;
  descriptor->_fileHandle = nullptr;
  _fileHandles->set(n, nullptr);
  return true;
}

void igDeviceArchive::appendItem(igFileDescriptor* descriptor, void* buffer, unsigned int size, uint64_t readOffset) {
  igWorkItem* item = igWorkItem::instantiateFromPool(getMemoryPool());
  if (!item) return;
  item->_buffer = buffer;
  item->_size = size;
  item->_readOffset = readOffset;
  item->_schedulerFileDescriptors->append(descriptor);
  _workList->append(item);
  // The work list holds its own reference by now, so the one from creation is given up.
  item->release();
}

void igDeviceArchive::appendChunks(igFileDescriptor* descriptor, bool seekEveryChunk) {
  const uint64_t total = alignSize(descriptor->_size);
  // Without a chunk size no chunk would ever advance.
  if (_bufferSize == 0) return;
  // For 10000 bytes, a _bufferSize of 4096 and a rounded total of 10240, the offsets are 0, 4096
  // and 8192, and the sizes 4096, 4096 and 1808.
  for (uint64_t offset = 0; offset < total; offset += _bufferSize) {
    // Rounding can carry the offset past the requested size; the test then gives 0 where the
    // unsigned subtraction would wrap to a huge value.
    const uint64_t left = descriptor->_size > offset ? descriptor->_size - offset : 0;
    const unsigned int size = left < _bufferSize ? static_cast<unsigned int>(left) : _bufferSize;
    const uint64_t readOffset = seekEveryChunk ? descriptor->_readOffset + offset
                                : offset == 0  ? descriptor->_readOffset
                                               : 0;
    // Every chunk uses the same buffer, so the data of one must be dealt with before the next is
    // transferred.
    appendItem(descriptor, _buffer, size, readOffset);
  }
}

void igDeviceArchive::closeKeepingState(igFileDescriptor* descriptor) {
  const int saved = descriptor->_state;
  descriptor->_state = igFileDescriptor::kReady;
  // When the close fails, the saved state is not restored, so an error set by close stays visible
  // on the request.
  if (close(descriptor)) descriptor->_state = saved;
}

}  // namespace Gap::Core
