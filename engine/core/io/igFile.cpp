/*
 * Supplies the parts of the abstract file that need no device: the class's registration, its two
 * enumerations, path tests, and operations composed from the virtual ones. Size, skipping and
 * callback reads go through the concrete class's seek, tell, getc and read, so they follow its
 * rules for position and failure. Opening by mode text stores the name first and then calls the
 * virtual open, which takes the name from the object.
 */
#include "engine/core/io/igFile.h"

#include <cstring>

#include "engine/core/io/igPSPFile.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

void setupFileClass() {
  // Made with the class, as the Core keeps meta enums for good.
  igFile::getOpenModeMetaEnum();
  igFile::getReadModeMetaEnum();
  // Creating an igFile through its meta object gives an igPSPFile as long as the proxy is left at
  // this value.
  igFile::_Meta->_abstractProxy = &igProxyTo<igPSPFile>;
}

void storePooled(igStringRef& field, const char* text) {
  // Interned before the old text is let go, so storing the same text never
  // frees it.
  field.adopt(text ? igInternShared(text) : nullptr);
}

struct FileModeText {
  const char* text;
  igFile::OpenMode mode;
};

// Texts are compared whole, so an accepted spelling needs its own row: "r+b" is listed, while
// "rb+" matches nothing.
constexpr FileModeText kFileModeTexts[] = {
    {"r", igFile::kRead},
    {"rb", igFile::kReadBinary},
    {"w", igFile::kWrite},
    {"wb", igFile::kWriteBinary},
    {"r+", igFile::kReadWrite},
    {"w+", igFile::kReadWrite},
    {"r+b", igFile::kReadWriteBinary},
    {"w+b", igFile::kReadWriteBinary},
    {"a", igFile::kAppend},
    {"a+", igFile::kAppend},
    {"ab", igFile::kAppendBinary},
    {"a+b", igFile::kAppendBinary},
};

}  // namespace

IG_FIELDS(igFile) = {
    IG_FIELD(igStringMetaField, _fileName).value("DefaultFileName"),
    IG_FIELD(igEnumMetaField, _readMode).metaEnum(&igFile::getReadModeMetaEnum, igFile::kDefaultReadMode),
    IG_FIELD(igEnumMetaField, _openMode).metaEnum(&igFile::getOpenModeMetaEnum, igFile::kRead),
    // A handle and a resolved path mean nothing outside this run.
    IG_FIELD(igRawRefMetaField, _fileHandle).transient(),
    IG_FIELD(igIntMetaField, _optimalReadChunkSize).value(1048576),
    IG_FIELD(igIntMetaField, _optimalWriteChunkSize).value(1048576),
    IG_FIELD(igIntMetaField, _pageSize).value(4096),
    IG_FIELD(igStringMetaField, _completeFilename).transient(),
};

IG_DEFINE_META(igFile, igNamedObject, .abstract = true, .runTimeOnly = true, .fields = &igFile::_fields,
               .fieldSetup = &setupFileClass, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igFile::getOpenModeMetaEnum() {
  // Created once and kept in the static, so later calls return the same enumeration.
  static igMetaEnum* modes = nullptr;
  if (!modes) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kRead),         IG_ENUMERATOR(kWrite),           IG_ENUMERATOR(kAppend),
        IG_ENUMERATOR(kReadWrite),    IG_ENUMERATOR(kReadBinary),      IG_ENUMERATOR(kWriteBinary),
        IG_ENUMERATOR(kAppendBinary), IG_ENUMERATOR(kReadWriteBinary), IG_ENUMERATOR(kDefaultOpenMode),
    };
    modes = igMetaEnum::create("OpenMode", rows);
  }
  return modes;
}

igMetaEnum* igFile::getReadModeMetaEnum() {
  static igMetaEnum* modes = nullptr;
  if (!modes) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(kDefaultReadMode),
        IG_ENUMERATOR(kSequentialReadMode),
        IG_ENUMERATOR(kChunkReadMode),
    };
    modes = igMetaEnum::create("ReadMode", rows);
  }
  return modes;
}

void igFile::closeFile() { close(); }

int igFile::readWithCallback(void* buffer, int size, igFileReadCallback callback, void* userData) {
  // With an element size of 1 the count is in bytes. A failed read's -1 is passed to the callback
  // too.
  const int count = read(buffer, 1, size);
  return callback(count, userData);
}

int igFile::getSize() {
  const int position = tell();
  if (position == -1) return -1;
  // Origin 2 with offset 0 moves to the end, where the position equals the size. The old position
  // is restored even when this seek fails, and a failed restore makes the whole call fail.
  const int size = seek(0, 2) == 0 ? tell() : -1;
  if (seek(position, 0) != 0) return -1;
  return size;
}

void igFile::skipTo(int byte) {
  // Compared as signed bytes: a 0xFF byte reads as the end.
  const int wanted = static_cast<signed char>(byte);
  for (;;) {
    // Both sides are narrowed the same way, so bytes above 127 still match: 0xE9 becomes -23 in
    // wanted and in c.
    const int c = static_cast<signed char>(getc());
    if (c == -1 || c == wanted) return;
  }
}

const char* igFile::setCompleteFilename(const char* path) {
  storePooled(_completeFilename, path);
  return _completeFilename.getString();
}

void igFile::setFileName(const char* name) { storePooled(_fileName, name); }

bool igFile::isAbsolutePath(const char* path) {
  if (!path) return false;
  return path[0] == '/' || path[0] == '\\' || std::strchr(path, ':') != nullptr;
}

bool igFile::hasPathSeparator(const char* path) { return path && std::strpbrk(path, "/\\") != nullptr; }

igFile* igFile::openWithModeText(const char* name, const char* mode) {
  // The name is stored before the mode is checked, so a null or unknown mode returns null but
  // leaves the new name in place.
  setFileName(name);
  if (!mode) return nullptr;
  for (const FileModeText& entry : kFileModeTexts)
    if (std::strcmp(mode, entry.text) == 0) return open(entry.mode) == 0 ? this : nullptr;
  return nullptr;
}

// Works in 64 bits so that adding an int offset to a position cannot wrap. The result is not
// range-checked: with end 100, origin 2 and offset -10 give 90, while origin 0 and offset -10 give
// -10 and still return true. An unknown origin leaves target untouched.
bool igFile::seekTarget(int64_t offset, int origin, int64_t position, int64_t end, int64_t& target) {
  switch (origin) {
    case 0:
      target = offset;
      return true;
    case 1:
      target = position + offset;
      return true;
    case 2:
      target = end + offset;
      return true;
    default:
      return false;
  }
}

}  // namespace Gap::Core
