/*
 * Serves reads from caller-owned buffers that are found by name in a process-wide list.
 * registerMemoryFile enters a buffer, open looks up the file's name and keeps the pointer and
 * size, and read, getc, gets and seek then move _iSeekPosition over that memory without copying
 * the buffer. The static list is shared by all memory files, and its lookups and changes run under
 * an optional semaphore that enableLock turns on. The lock covers the list and not the buffers, so
 * a buffer must outlive every file opened on it.
 */
#include "engine/core/io/igMemoryFile.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/core/io/igMemoryFileEntry.h"
#include "engine/core/io/igMemoryFileEntryList.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igSemaphore.h"

namespace Gap::Core {

igMemoryFileEntryList* igMemoryFile::_list = nullptr;
// Null means that list operations run without locking.
igSemaphore* igMemoryFile::_lock = nullptr;

namespace {

void setupMemoryFileClass() { igMetaObject::addCoreCallback(&igMemoryFile::destroyMemoryFileList); }

// Holds the list's lock, when it has one, for one list operation.
class ListGuard {
 public:
  // Keeps the semaphore it waited on, so the destructor signals that same one.
  explicit ListGuard(igSemaphore* lock) : _lock(lock) {
    if (_lock) _lock->wait(true);
  }
  ~ListGuard() {
    if (_lock) _lock->signal();
  }
  // A copy would signal the semaphore a second time.
  ListGuard(const ListGuard&) = delete;
  ListGuard& operator=(const ListGuard&) = delete;

 private:
  igSemaphore* _lock;
};

igMemoryFileEntry* entryAt(igMemoryFileEntryList* list, int index) {
  return static_cast<igMemoryFileEntry*>(list->get(index));
}

// Index of the first entry of that name; -1 when none.
int findByName(igMemoryFileEntryList* list, const char* name) {
  // A null name matches nothing, and entries without a name are passed over.
  if (!list || !name) return -1;
  for (int i = 0; i < list->getCount(); ++i) {
    const char* entryName = entryAt(list, i)->getName();
    if (entryName && std::strcmp(entryName, name) == 0) return i;
  }
  return -1;
}

}  // namespace

IG_FIELDS(igMemoryFile) = {
    IG_FIELD(igBoolMetaField, _bIsOpen),
    IG_FIELD(igRawRefMetaField, _buffer),
    IG_FIELD(igIntMetaField, _iBufferSize),
    IG_FIELD(igIntMetaField, _iSeekPosition),
};

IG_DEFINE_META(igMemoryFile, igFile, .fields = &igMemoryFile::_fields, .fieldSetup = &setupMemoryFileClass,
               .initializer = &igMemoryFile::createMemoryFileList, .libraryGuard = &igCoreLibraryGuard)

// --- The list of named buffers ------------------------------------------------------

void igMemoryFile::createMemoryFileList() {
  // Does nothing when the list exists, so registerMemoryFile can call it each time.
  if (!_list) _list = igMemoryFileEntryList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleSystem));
}

void igMemoryFile::destroyMemoryFileList() {
  igObject::releaseIfSet(_list);
  _list = nullptr;
  enableLock(false);
}

void igMemoryFile::enableLock(bool on) {
  if (on) {
    if (_lock) return;
    _lock = igSemaphore::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleSystem));
    if (_lock) _lock->create();
    return;
  }
  if (!_lock) return;
  igSemaphore* lock = _lock;
  // Waits out a list operation still under way before the lock goes.
  lock->wait(true);
  // Cleared before the semaphore is destroyed, so that guards made from here on find no lock.
  _lock = nullptr;
  lock->destroy();
  lock->release();
}

void igMemoryFile::registerMemoryFile(const char* name, void* buffer, unsigned int size) {
  if (!buffer) return;
  // The class's registration makes the list; a registration after the
  // core's clean-up makes a new one rather than being lost.
  registerClass();
  createMemoryFileList();
  if (!_list) return;
  ListGuard guard(_lock);
  igMemoryFileEntry* entry = igMemoryFileEntry::instantiateFromPool(_list->getMemoryPool());
  if (!entry) return;
  entry->setName(name);
  // Only the address is stored; the memory stays the caller's and must remain valid while it is
  // registered or open.
  entry->_buffer = buffer;
  entry->_size = size;
  _list->append(entry);
  // The list holds its own reference, so the one from instantiation is given up.
  entry->release();
}

void igMemoryFile::unregisterMemoryFile(const char* name) {
  ListGuard guard(_lock);
  const int index = findByName(_list, name);
  if (index >= 0) _list->removeRange(index, 1);
}

void igMemoryFile::getMemoryFile(const char* name, void** buffer, unsigned int* size) {
  ListGuard guard(_lock);
  const int index = findByName(_list, name);
  igMemoryFileEntry* entry = index >= 0 ? entryAt(_list, index) : nullptr;
  // Either output may be null when the caller does not want it.
  if (buffer) *buffer = entry ? entry->_buffer : nullptr;
  if (size) *size = entry ? entry->_size : 0;
}

igStringRef igMemoryFile::getMemoryFileName(const void* buffer) {
  ListGuard guard(_lock);
  igStringRef name;
  if (!_list) return name;
  for (int i = 0; i < _list->getCount(); ++i) {
    igMemoryFileEntry* entry = entryAt(_list, i);
    if (entry->_buffer == buffer) {
      // Taken while the guard is held, so the name stays valid even if the entry is unregistered
      // right after.
      name = entry->_name;
      break;
    }
  }
  return name;
}

// --- File operations --------------------------------------------------------------------

int igMemoryFile::open(OpenMode mode) {
  if (_bIsOpen) return 0;
  // The default mode stands for the file's own _openMode, which must then be a read mode as well.
  if (mode == kDefaultOpenMode) mode = _openMode;
  if (mode != kRead && mode != kReadBinary) return 1;
  void* buffer = nullptr;
  unsigned int size = 0;
  getMemoryFile(getFileName(), &buffer, &size);
  if (!buffer) return 1;
  _iSeekPosition = 0;
  _buffer = buffer;
  // Positions are ints: a larger registration reads as its first 2 GiB.
  _iBufferSize = size > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(size);
  _bIsOpen = true;
  _fileHandle = buffer;
  return 0;
}

// Only the flag changes: buffer, size and position keep their values until the next open, and the
// reading methods test the flag first.
void igMemoryFile::close() { _bIsOpen = false; }

igFile* igMemoryFile::openNamed(const char* name, const char* mode) {
  // Without this, open would return early for a file that is already open and go on reading the
  // old buffer.
  close();
  // open refuses every mode but the read modes.
  return openWithModeText(name, mode);
}

int igMemoryFile::read(void* buffer, int size, int count) {
  if (!_bIsOpen) return -1;
  if (!buffer || size <= 0 || count <= 0 || atEnd()) return 0;
  // Computed in 64 bits, since size times count can exceed an int: 65536 * 65536 would wrap to 0.
  const int64_t wanted = static_cast<int64_t>(size) * count;
  const int left = _iBufferSize - _iSeekPosition;
  const int n = wanted < left ? static_cast<int>(wanted) : left;
  std::memcpy(buffer, static_cast<const char*>(_buffer) + _iSeekPosition, static_cast<size_t>(n));
  _iSeekPosition += n;
  // With 10 bytes left, a request for 3 elements of 4 bytes copies 10, answers 2 and leaves the
  // position at the end.
  return n / size;
}

int igMemoryFile::write(const void*, int, int) { return -1; }

int igMemoryFile::scanf(const char*, ...) { return -1; }

int igMemoryFile::printf(const char*, ...) { return -1; }

int igMemoryFile::flush() { return 0; }

int igMemoryFile::getc() {
  if (!_bIsOpen || atEnd()) return -1;
  return static_cast<signed char>(static_cast<const char*>(_buffer)[_iSeekPosition++]);
}

int igMemoryFile::ungetc(int) { return -1; }

int igMemoryFile::putc(int) { return -1; }

char* igMemoryFile::gets(char* buffer, int size) {
  if (!_bIsOpen || !buffer || size <= 0 || atEnd()) return nullptr;
  const char* data = static_cast<const char*>(_buffer);
  int n = 0;
  // One byte is kept for the terminator. From "ab\ncd", a size of 10 gives "ab\n" and a size of 3
  // gives "ab"; a size of 1 gives an empty string and consumes nothing.
  while (n < size - 1 && _iSeekPosition < _iBufferSize) {
    const char c = data[_iSeekPosition++];
    buffer[n++] = c;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return buffer;
}

int igMemoryFile::puts(const char*) { return -1; }

int igMemoryFile::seek(int offset, int origin) {
  // An unknown origin leaves the position where it is.
  int64_t position;
  if (!seekTarget(offset, origin, _iSeekPosition, _iBufferSize, position)) position = _iSeekPosition;
  // A position an int cannot hold is refused without moving.
  if (position < INT_MIN || position > INT_MAX) return -1;
  // Stored before the range check. In a 10-byte buffer, a target of 10 answers 0, while 12 answers
  // -1 and still becomes the position that tell reports; atEnd then keeps reads out of the memory
  // beyond.
  _iSeekPosition = static_cast<int>(position);
  return _iSeekPosition < 0 || _iSeekPosition > _iBufferSize ? -1 : 0;
}

int igMemoryFile::tell() { return _iSeekPosition; }

}  // namespace Gap::Core
