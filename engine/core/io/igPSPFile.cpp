#include "engine/core/io/igPSPFile.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/io/igFileText.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"

namespace Gap::Core {

namespace {

// Written to files as the neutral class.
void setupPSPFileWriteProxy() { igPSPFile::_Meta->_writeProxy = &igFile::getClassMeta; }

// Permissions of a file the device makes (all).
constexpr SceMode kAccessMode = 0x21FF;
constexpr int kMaxFailedTries = 256;
constexpr uint64_t kRetryDelayNanoseconds = 1000000000ull;
constexpr unsigned char kTextEnd = 0xFF;

struct ModeText {
  const char* text;
  int flags;
  bool binary;
};

// In the order of igFile::OpenMode's values 0 to 7.
constexpr ModeText kModeTexts[] = {
    {"r", 0x1, false}, {"w", 0x602, false}, {"a+", 0x302, false}, {"w+", 0x603, false},
    {"rb", 0x1, true}, {"wb", 0x602, true}, {"a+b", 0x302, true}, {"w+b", 0x603, true},
};
static_assert(std::size(kModeTexts) == igFile::kDefaultOpenMode);

// Brings the disc drive up once the console's file class exists.
void initializePSPFile() { igPSPFolder::activateUmd(); }

// Errors that a later try may not see: the disc is back, the read worked.
bool mayPass(int error) { return error == SCE_ERROR_ERRNO_ENODEV || error == SCE_ERROR_ERRNO_EIO; }

}  // namespace

IG_FIELDS(igPSPFile) = {
    IG_FIELD(igIntMetaField, _offset),
    IG_FIELD(igUnsignedIntMetaField, _size),
    IG_FIELD(igBoolMetaField, _isBinary),
    IG_FIELD(igMemoryRefMetaField, _fBuf).element<igCharMetaField>().destructed(),
};

IG_DEFINE_META(igPSPFile, igFile, .fields = &igPSPFile::_fields, .fieldSetup = &setupPSPFileWriteProxy,
               .initializer = &initializePSPFile, .libraryGuard = &igCoreLibraryGuard)

void igPSPFile::userRelease() {
  close();
  igFile::userRelease();
}

std::string igPSPFile::completePath(const char* path) {
  // A path that already names the current device (a device archive's prefix
  // does) is complete; a second prefix would name no file.
  const char* prefix = igPSPFolder::getDevicePrefix();
  const bool named = path && prefix[0] && std::strncmp(path, prefix, std::strlen(prefix)) == 0;
  std::string complete = named ? "" : prefix;
  if (path) complete += path;
  std::replace(complete.begin(), complete.end(), '\\', '/');
  return complete;
}

const char* igPSPFile::setCompleteFilename(const char* path) {
  return igFile::setCompleteFilename(completePath(path).c_str());
}

int igPSPFile::open(OpenMode mode) {
  if (mode == kDefaultOpenMode) mode = _openMode;
  const char* text = mode >= 0 && mode < kDefaultOpenMode ? kModeTexts[mode].text : "r";
  // The name lives in `_fileName`, which openNamed stores again.
  const igStringRef name = _fileName;
  return openNamed(name.getString(), text) ? 0 : 1;
}

void igPSPFile::close() {
  if (isOpen()) sceIoClose(descriptor());
  setDescriptor(0);
  freeTextCopy();
}

igFile* igPSPFile::openNamed(const char* name, const char* mode) {
  if (!name) return nullptr;
  // A second open would otherwise leave the first descriptor open for good.
  close();
  const bool absolute = isAbsolutePath(name);
  const bool separator = hasPathSeparator(name);
  const char* cursor = getSearchPath();
  setFileName(name);
  name = getFileName();

  int flags = 0;
  _isBinary = false;
  for (const ModeText& entry : kModeTexts) {
    if (mode && std::strcmp(mode, entry.text) == 0) {
      flags = entry.flags;
      _isBinary = entry.binary;
      break;
    }
  }
  // Write-only text files have nothing to read into their copy.
  const bool readable = (flags & PSP_O_RDWR) != PSP_O_WRONLY;

  bool asGiven = absolute || separator;
  char entry[kPathBufferSize];
  char path[kPathBufferSize];
  for (int failed = 0; failed < kMaxFailedTries; ++failed) {
    const char* prefix;
    if (asGiven) {
      prefix = "";
      asGiven = false;
    } else if (absolute || !nextSearchPathEntry(cursor, entry, sizeof entry)) {
      break;
    } else {
      prefix = entry;
    }
    const int length = std::snprintf(path, sizeof path, "%s%s", prefix, name);
    if (length < 0 || length >= static_cast<int>(sizeof path)) continue;
    const SceUID fd = sceIoOpen(setCompleteFilename(path), flags, kAccessMode);
    if (fd < 0) {
      setDescriptor(-1);
      continue;
    }
    setDescriptor(fd);
    _offset = 0;
    const SceOff end = sceIoLseek(fd, 0, PSP_SEEK_END);
    sceIoLseek(fd, 0, PSP_SEEK_SET);
    _size = end < 0 ? 0u : static_cast<unsigned int>(std::min<SceOff>(end, UINT_MAX));
    if (_isBinary || readTextCopy(readable)) return this;
    sceIoClose(fd);
    setDescriptor(-1);
  }
  return nullptr;
}

bool igPSPFile::readTextCopy(bool readable) {
  if (!readable) _size = 0;
  if (_size >= INT_MAX) return false;
  _fBuf = static_cast<char*>(igMallocFromPool(_size + 1, getMemoryPool()));
  if (!_fBuf) return false;
  const int n = _size ? readDevice(_fBuf, _size) : 0;
  if (n < 0) {
    freeTextCopy();
    return false;
  }
  // A file that shrank since its size was taken: the copy is what was read.
  _size = static_cast<unsigned int>(n);
  _fBuf[_size] = static_cast<char>(kTextEnd);
  _offset = 0;
  return true;
}

void igPSPFile::freeTextCopy() {
  if (_fBuf) igFree(_fBuf);
  _fBuf = nullptr;
}

int igPSPFile::readDevice(void* buffer, unsigned int size) {
  for (int retries = 0;; ++retries) {
    const int n = sceIoRead(descriptor(), buffer, size);
    if (n >= 0) return n;
    if (!mayPass(n) || retries == kReadRetries) return -1;
    igThread::sleepCurrentThread(kRetryDelayNanoseconds);
  }
}

int igPSPFile::read(void* buffer, int size, int count) {
  if (!isOpen() || (!_isBinary && !_fBuf)) return -1;
  if (size <= 0 || count <= 0 || !buffer) return 0;
  const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(size) * count, INT_MAX);
  if (_isBinary) {
    const int n = readDevice(buffer, static_cast<unsigned int>(wanted));
    return n < 0 ? -1 : n / size;
  }
  const int64_t left = static_cast<int64_t>(_size) - _offset;
  const int n = static_cast<int>(std::max<int64_t>(0, std::min(wanted, left)));
  std::memcpy(buffer, _fBuf + _offset, static_cast<size_t>(n));
  _offset += n;
  return n / size;
}

int igPSPFile::write(const void* buffer, int size, int count) {
  if (!isOpen()) return -1;
  if (size <= 0 || count <= 0) return 0;
  const int64_t bytes = std::min<int64_t>(static_cast<int64_t>(size) * count, INT_MAX);
  const int written = sceIoWrite(descriptor(), buffer, static_cast<SceSize>(bytes));
  return written < 0 ? -1 : written / size;
}

int igPSPFile::scanf(const char* format, ...) {
  if (!format) return 0;
  if (!hasText()) return -1;
  va_list args;
  va_start(args, format);
  // sscanf reads up to a zero byte: the copy's end marker stands aside
  // meanwhile, so that no conversion runs past the copy.
  _fBuf[_size] = '\0';
  const int assigned = igFileScanV(_fBuf, _offset, format, args);
  _fBuf[_size] = static_cast<char>(kTextEnd);
  va_end(args);
  return assigned;
}

int igPSPFile::printf(const char* format, ...) {
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  const int result = igFilePrintV(this, format, args);
  va_end(args);
  return result;
}

int igPSPFile::flush() { return 0; }

int igPSPFile::getc() {
  if (!isOpen()) return -1;
  if (_isBinary) {
    unsigned char byte;
    return readDevice(&byte, 1) == 1 ? byte : -1;
  }
  if (!_fBuf || _offset < 0 || static_cast<unsigned int>(_offset) >= _size) return -1;
  return static_cast<signed char>(_fBuf[_offset++]);
}

int igPSPFile::ungetc(int byte) {
  if (!isOpen()) return -1;
  if (_isBinary) {
    const SceOff position = sceIoLseek(descriptor(), -1, PSP_SEEK_CUR);
    return position < 0 ? -1 : static_cast<int>(position);
  }
  if (!_fBuf || _offset <= 0) return -1;
  --_offset;
  _fBuf[_offset] = static_cast<char>(byte);
  return byte;
}

int igPSPFile::putc(int byte) {
  if (!isOpen()) return -1;
  const unsigned char value = static_cast<unsigned char>(byte);
  return sceIoWrite(descriptor(), &value, 1) == 1 ? value : -1;
}

char* igPSPFile::gets(char* buffer, int size) {
  if (!hasText() || !buffer || size <= 0) return nullptr;
  const auto at = [this](int offset) { return static_cast<unsigned char>(_fBuf[offset]); };
  // A 0xFF byte ends the text, wherever it stands.
  if (static_cast<unsigned int>(_offset) >= _size || at(_offset) == kTextEnd) return nullptr;
  int copied = 0;
  while (copied < size - 1 && at(_offset) != '\n' && at(_offset) != kTextEnd) buffer[copied++] = _fBuf[_offset++];
  if (copied < size - 1 && at(_offset) == '\n') buffer[copied++] = _fBuf[_offset++];
  buffer[copied] = '\0';
  return buffer;
}

int igPSPFile::puts(const char* text) {
  if (!isOpen() || !text) return -1;
  const int written = sceIoWrite(descriptor(), text, static_cast<SceSize>(std::strlen(text)));
  return written < 0 ? -1 : written;
}

int igPSPFile::seek(int offset, int origin) {
  if (!isOpen()) return -1;
  if (_isBinary) {
    const int fd = descriptor();
    switch (origin) {
      case 0:
        return sceIoLseek(fd, offset, PSP_SEEK_SET) == offset ? 0 : -1;
      case 1: {
        const SceOff before = sceIoLseek(fd, 0, PSP_SEEK_CUR);
        const SceOff after = sceIoLseek(fd, offset, PSP_SEEK_CUR);
        return before >= 0 && after >= 0 && after - before == offset ? 0 : -1;
      }
      case 2:
        return sceIoLseek(fd, offset, PSP_SEEK_END) < 0 ? -1 : 0;
      default:
        return -1;
    }
  }
  // From the end backwards: the end minus the offset.
  const int64_t signedOffset = origin == 2 ? -static_cast<int64_t>(offset) : offset;
  int64_t position;
  if (!seekTarget(signedOffset, origin, _offset, _size, position)) return -1;
  // Positions past the end (negative ones from the start or the position
  // too, as unsigned numbers) become the end; before the start from the end
  // becomes the start.
  if (origin == 2 && position < 0) position = 0;
  if (position < 0 || position > static_cast<int64_t>(_size)) position = _size;
  _offset = static_cast<int>(position);
  return 0;
}

int igPSPFile::tell() {
  if (!isOpen()) return -1;
  if (!_isBinary) return _offset;
  const SceOff position = sceIoLseek(descriptor(), 0, PSP_SEEK_CUR);
  return position < 0 || position > INT_MAX ? -1 : static_cast<int>(position);
}

}  // namespace Gap::Core
