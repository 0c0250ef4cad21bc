/*
 * Gives file operations on top of a media picked by the device name in the path. Binary reads,
 * writes and seeks go straight to the media. A text file is instead loaded whole into `_fBuf` by
 * open, read and changed there at `_bufPos`, and written back whole by flush, which close calls.
 * The media, its handle and the buffer belong to the open file: open obtains them, and both close
 * and a failed open give them back.
 */
#include "engine/core/io/igMediaFile.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/io/igFileText.h"
#include "engine/core/io/igMedia.h"
#include "engine/core/io/igMediaList.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

igMediaList* igMediaFile::_mediaList = nullptr;
// Counted, like the list: setDefaultMedia takes the count and destroyMediaList gives it back.
igMedia* igMediaFile::_defaultMedia = nullptr;

namespace {

// A text up to this size gets twice its size; a larger one this much more.
constexpr int kDoublingLimit = 1048576;

// `_fileHandle` of a closed media file.
void* const kNoMediaHandle = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

}  // namespace

IG_FIELDS(igMediaFile) = {
    IG_FIELD(igBoolMetaField, _isBinary),
    IG_FIELD(igBoolMetaField, _isOpen),
    IG_FIELD(igBoolMetaField, _write),
    IG_FIELD(igBoolMetaField, _read),
    IG_FIELD(igIntMetaField, _bufSize),
    IG_FIELD(igIntMetaField, _fileSize),
    IG_FIELD(igIntMetaField, _bufPos),
    IG_FIELD(igMemoryRefMetaField, _fBuf).element<igUnsignedCharMetaField>().destructed(),
    IG_FIELD(igObjectRefMetaField, _media),
};

IG_DEFINE_META(igMediaFile, igFile, .fields = &igMediaFile::_fields, .libraryGuard = &igCoreLibraryGuard)

// --- Process-wide ---------------------------------------------------------------------

void igMediaFile::createMediaList() {
  if (!_mediaList) _mediaList = igMediaList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleSystem));
}

void igMediaFile::destroyMediaList() {
  igObject::releaseIfSet(_mediaList);
  _mediaList = nullptr;
  igObject::releaseIfSet(_defaultMedia);
  _defaultMedia = nullptr;
}

igMediaList* igMediaFile::getMediaList() {
  igMedia::registerClass();
  // Makes a list only when there is none, so one destroyed earlier is replaced.
  createMediaList();
  return _mediaList;
}

void igMediaFile::setDefaultMedia(igMedia* media) {
  // The new count is taken before the old one is given back, so setting the same media again
  // cannot free it in between.
  igObject::addRefIfSet(media);
  igObject::releaseIfSet(_defaultMedia);
  _defaultMedia = media;
}

igMedia* igMediaFile::findMedia(const char* path) {
  // For "ab:c.txt" the device name is the first 2 characters. A path without a colon, or with a
  // device that no media claims, falls to the default media, which may be null.
  const char* colon = path ? std::strchr(path, ':') : nullptr;
  if (colon && _mediaList) {
    const int length = static_cast<int>(colon - path);
    // Walks from the end, so a media entered later wins over an earlier one that answers for the
    // same device.
    for (int i = _mediaList->getCount() - 1; i >= 0; --i) {
      auto* media = static_cast<igMedia*>(_mediaList->get(i));
      if (media && media->matchesDevice(path, length)) return media;
    }
  }
  return _defaultMedia;
}

// --- The open file's media and text ------------------------------------------------------

void igMediaFile::setMedia(igMedia* media) {
  igObject::addRefIfSet(media);
  igObject::releaseIfSet(_media);
  _media = media;
}

void igMediaFile::dropMedia() {
  // The handle belongs to this media, so it goes back before the media's count does.
  if (_media) _media->releaseHandle(_fileHandle);
  setMedia(nullptr);
  _fileHandle = kNoMediaHandle;
}

void igMediaFile::freeText() {
  if (_fBuf) igFree(_fBuf);
  _fBuf = nullptr;
  _bufSize = 0;
  _bufPos = 0;
}

// Makes room for a text of `n` bytes and sets the text's length to `n`, even when the block was
// already large enough. The block itself is never made smaller here. On failure the old block,
// capacity and length stay as they were.
bool igMediaFile::reserve(int n) {
  if (n < 0) n = 0;
  if (_bufSize < n) {
    // 1,000 bytes get a block of 2,000, and 2,000,000 get 3,048,576; the 64-bit sum is cut to
    // INT_MAX before it is narrowed.
    const int64_t wanted = n <= kDoublingLimit ? 2 * static_cast<int64_t>(n) : static_cast<int64_t>(n) + kDoublingLimit;
    const auto capacity = static_cast<unsigned int>(std::min<int64_t>(wanted, INT_MAX));
    void* grown = _fBuf ? igRealloc(_fBuf, capacity) : igMallocFromPool(capacity, getMemoryPool());
    if (!grown) return false;
    _fBuf = static_cast<uint8_t*>(grown);
    _bufSize = static_cast<int>(capacity);
  }
  _fileSize = n;
  return true;
}

bool igMediaFile::growTo(int64_t end) {
  if (end > INT_MAX) return false;
  // An end inside the text must not reach reserve, which would cut the text off there.
  return end <= _fileSize || reserve(static_cast<int>(end));
}

// Overwrites from the position on and lengthens the text only where the bytes run past its end: 5
// bytes at position 8 of a 10-byte text leave both length and position at 13. Nothing changes when
// there is no room.
bool igMediaFile::store(const void* bytes, int count) {
  if (!growTo(static_cast<int64_t>(_bufPos) + count)) return false;
  if (count > 0) std::memcpy(_fBuf + _bufPos, bytes, static_cast<size_t>(count));
  _bufPos += count;
  return true;
}

// --- File operations ----------------------------------------------------------------------

void igMediaFile::userRelease() {
  // Comes before the base class's release, as it still needs the media and the handle to write out
  // the text.
  close();
  igFile::userRelease();
}

int igMediaFile::open(OpenMode mode) {
  // A file already open is refused and left untouched; 0 is the answer for success.
  if (_isOpen) return 1;
  _openMode = mode;
  _isBinary = mode == kReadBinary || mode == kWriteBinary || mode == kAppendBinary || mode == kReadWriteBinary;
  _write = mode == kWrite || mode == kAppend || mode == kWriteBinary || mode == kAppendBinary || mode == kReadWrite ||
           mode == kReadWriteBinary;
  _read = mode == kRead || mode == kDefaultOpenMode || mode == kReadBinary || mode == kReadWrite ||
          mode == kReadWriteBinary;
  freeText();

  const char* name = getFileName();
  const bool absolute = isAbsolutePath(name);
  const char* cursor = getSearchPath();
  char entry[kPathBufferSize];
  char path[kPathBufferSize];
  bool opened = false;
  // An absolute name gets one round with an empty prefix; any other name is tried behind each
  // search path entry in turn until one opens.
  for (bool first = true;; first = false) {
    const char* prefix = "";
    if (absolute) {
      if (!first) break;
    } else if (!nextSearchPathEntry(cursor, entry, sizeof entry)) {
      break;
    } else {
      prefix = entry;
    }
    const int length = std::snprintf(path, sizeof path, "%s%s", prefix, name ? name : "");
    // A path cut short by the buffer would name another file, so it is passed over.
    if (length < 0 || length >= static_cast<int>(sizeof path)) continue;
    igMedia* media = findMedia(path);
    if (!media) break;
    // Entries on the same media share one handle; a change of media first returns the old handle
    // to the media that gave it.
    if (media != _media) {
      dropMedia();
      setMedia(media);
      _fileHandle = media->acquireHandle();
    }
    igStringRef pooled;
    pooled.adopt(igInternShared(path));
    if (_media->open(_fileHandle, pooled, _openMode) == 0) {
      opened = true;
      break;
    }
  }

  if (opened) {
    // The size is the position at the end of the file, a negative answer counting as 0; the
    // position then returns to the start for the reading below.
    _media->seek(_fileHandle, 0, 2);
    const int size = std::max(_media->tell(_fileHandle), 0);
    _media->seek(_fileHandle, 0, 0);
    _fileSize = size;
    if (!_isBinary) {
      if (reserve(size)) {
        // A short read shortens the text to what arrived, and a failed one leaves it empty.
        if (size > 0) _fileSize = std::clamp(_media->read(_fileHandle, _fBuf, size), 0, size);
      } else {
        // No memory holds the text: the file cannot be used.
        _media->close(_fileHandle);
        opened = false;
      }
    }
  }
  if (!opened) {
    igReportDetail("Could not open file \"%s\".", name ? name : "");
    dropMedia();
    freeText();
    _fileSize = 0;
    return 1;
  }
  _bufPos = mode == kAppend ? _fileSize : 0;
  _isOpen = true;
  return 0;
}

void igMediaFile::close() {
  if (!_isOpen) return;
  // The order matters: flush needs the text and the open handle, the media closes the file before
  // the handle is returned, and the buffer goes after its last use.
  flush();
  if (_media) _media->close(_fileHandle);
  dropMedia();
  freeText();
  _isOpen = false;
}

igFile* igMediaFile::openNamed(const char* name, const char* mode) { return openWithModeText(name, mode); }

int igMediaFile::read(void* buffer, int size, int count) {
  if (!_isOpen) return -1;
  if (!buffer || size <= 0 || count <= 0) return 0;
  const int64_t wanted = static_cast<int64_t>(size) * count;
  if (_isBinary) {
    const int n = _media->read(_fileHandle, buffer, static_cast<int>(std::min<int64_t>(wanted, INT_MAX)));
    if (n < 0) return -1;
    // The part of an element read belongs to the next read.
    if (n % size != 0) _media->seek(_fileHandle, -(n % size), 1);
    // With elements of 4 bytes, 10 bytes read give 2 elements, and the position has moved back by
    // 2.
    return n / size;
  }
  const int left = _fileSize - _bufPos;
  // Only whole elements are given: 10 bytes left at size 4 make the count 2 and move the position
  // by 8. This also keeps the product below within an int.
  if (wanted > left) count = left / size;
  const int n = count * size;
  if (n > 0) std::memcpy(buffer, _fBuf + _bufPos, static_cast<size_t>(n));
  _bufPos += n;
  return count;
}

int igMediaFile::readWithCallback(void* buffer, int size, igFileReadCallback callback, void* userData) {
  if (!callback) return -1;
  // The callback is called even for a closed file, with -1 as the byte count, and its answer is
  // passed on.
  if (!_isOpen) return callback(-1, userData);
  if (_isBinary) return _media->readWithCallback(_fileHandle, buffer, size, callback, userData);
  return callback(read(buffer, 1, size), userData);
}

int igMediaFile::write(const void* buffer, int size, int count) {
  if (!_isOpen) return -1;
  if (!buffer || size <= 0 || count <= 0) return 0;
  const int64_t bytes = static_cast<int64_t>(size) * count;
  if (_isBinary) {
    // Reads and seeks may have moved the position since the last write, so appending finds the end
    // anew each time.
    if (_openMode == kAppendBinary) _media->seek(_fileHandle, 0, 2);
    const int written = _media->write(_fileHandle, buffer, static_cast<int>(std::min<int64_t>(bytes, INT_MAX)));
    return written < 0 ? -1 : written / size;
  }
  if (_openMode == kAppend) _bufPos = _fileSize;
  // A text write is all or nothing, unlike a binary one, which can answer fewer elements than
  // asked.
  if (bytes > INT_MAX || !store(buffer, static_cast<int>(bytes))) return -1;
  return count;
}

int igMediaFile::scanf(const char* format, ...) {
  if (!isText()) return -1;
  if (!format) return 0;
  // sscanf reads up to a zero byte: one stands after the text meanwhile.
  const int size = _fileSize;
  if (_bufSize <= size) {
    if (!reserve(size + 1)) return -1;
    // reserve has counted the extra byte as text; the length goes back so that the zero never
    // becomes part of the file.
    _fileSize = size;
  }
  const uint8_t after = _fBuf[size];
  _fBuf[size] = 0;
  va_list args;
  va_start(args, format);
  const int assigned = igFileScanV(reinterpret_cast<const char*>(_fBuf), _bufPos, format, args);
  va_end(args);
  _fBuf[size] = after;
  return assigned;
}

int igMediaFile::printf(const char* format, ...) {
  if (!isText() || !format) return -1;
  va_list args;
  va_start(args, format);
  const int result = igFilePrintV(this, format, args);
  va_end(args);
  return result;
}

int igMediaFile::flush() {
  // An empty file that was never written to has no buffer, so there is nothing to write back.
  if (isText() && _write && _fBuf) {
    _media->seek(_fileHandle, 0, 0);
    _media->write(_fileHandle, _fBuf, _fileSize);
  }
  return 0;
}

int igMediaFile::getc() {
  if (!_isOpen) return -1;
  if (_isBinary) {
    uint8_t byte;
    // The byte is unsigned, so 0xFF comes back as 255 and stays distinct from the -1 for the end.
    return _media->read(_fileHandle, &byte, 1) == 1 ? byte : -1;
  }
  if (_bufPos >= _fileSize) return -1;
  return _fBuf[_bufPos++];
}

// Steps back without changing the text: the answer is the byte only when it equals the one already
// standing there.
int igMediaFile::ungetc(int byte) {
  if (!isText() || _bufPos <= 0) return -1;
  --_bufPos;
  const uint8_t value = static_cast<uint8_t>(byte);
  return _fBuf[_bufPos] == value ? value : -1;
}

int igMediaFile::putc(int byte) {
  if (!isText()) return -1;
  const uint8_t value = static_cast<uint8_t>(byte);
  return store(&value, 1) ? value : -1;
}

char* igMediaFile::gets(char* buffer, int size) {
  if (!isText() || !buffer || size <= 0 || _bufPos >= _fileSize) return nullptr;
  int n = 0;
  // One place is kept for the closing zero, and a newline is stored before the loop ends. With
  // size 4, "abcdef" comes out as "abc" and then "def".
  while (n < size - 1 && _bufPos < _fileSize) {
    const char c = static_cast<char>(_fBuf[_bufPos++]);
    buffer[n++] = c;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return buffer;
}

int igMediaFile::puts(const char* text) {
  if (!isText() || !text) return -1;
  const size_t length = std::strlen(text);
  // The closing zero is not stored, and the length must fit the int that is returned.
  if (length > INT_MAX || !store(text, static_cast<int>(length))) return -1;
  return static_cast<int>(length);
}

int igMediaFile::seek(int offset, int origin) {
  if (!_isOpen) return -1;
  if (_isBinary) {
    // Taken before the move, as a seek from the current position can only be checked against where
    // it began.
    const int before = tell();
    if (_media->seek(_fileHandle, offset, origin) != 0) return 0;
    switch (origin) {
      case 0:
        return tell() == offset ? 0 : -1;
      case 1:
        return static_cast<int64_t>(tell()) == static_cast<int64_t>(before) + offset ? 0 : -1;
      default:
        return 0;
    }
  }
  int64_t position;
  if (!seekTarget(offset, origin, _bufPos, _fileSize, position)) return -1;
  // A target outside the text lands on its start or end, so a later write cannot leave a gap of
  // unset bytes.
  _bufPos = static_cast<int>(std::clamp<int64_t>(position, 0, _fileSize));
  return 0;
}

int igMediaFile::tell() {
  if (!_isOpen) return -1;
  return _isBinary ? _media->tell(_fileHandle) : _bufPos;
}

}  // namespace Gap::Core
