#include "engine/core/io/igFile.h"

#include <cstring>

#include "engine/core/io/igPSPFile.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

void setupFileFields() {
  igMetaObject* meta = igFile::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igStringMetaField>, &igCreateMetaField<igEnumMetaField>,
      &igCreateMetaField<igEnumMetaField>,   &igCreateMetaField<igRawRefMetaField>,
      &igCreateMetaField<igIntMetaField>,    &igCreateMetaField<igIntMetaField>,
      &igCreateMetaField<igIntMetaField>,    &igCreateMetaField<igStringMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 8);
  static_cast<igStringMetaField*>(meta->getMetaField(first))->setDefaultString("DefaultFileName");
  auto* readMode = static_cast<igEnumMetaField*>(meta->getMetaField(first + 1));
  readMode->_getMetaEnumFunction = &igFile::getReadModeMetaEnum;
  const int defaultReadMode = igFile::kDefaultReadMode;
  readMode->setDefault(&defaultReadMode);
  auto* openMode = static_cast<igEnumMetaField*>(meta->getMetaField(first + 2));
  openMode->_getMetaEnumFunction = &igFile::getOpenModeMetaEnum;
  const int read = igFile::kRead;
  openMode->setDefault(&read);
  // A handle and a resolved path mean nothing outside this run.
  meta->getMetaField(first + 3)->_persistent = false;
  static_cast<igIntMetaField*>(meta->getMetaField(first + 4))->setDefault(1048576);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 5))->setDefault(1048576);
  static_cast<igIntMetaField*>(meta->getMetaField(first + 6))->setDefault(4096);
  meta->getMetaField(first + 7)->_persistent = false;
  static const char* const names[] = {"_fileName",  "_readMode",
                                      "_openMode",  "_fileHandle",
                                      "_optimalReadChunkSize", "_optimalWriteChunkSize",
                                      "_pageSize",  "_completeFilename"};
  const int offsets[] = {igOffsetOf(&igFile::_fileName),
                         igOffsetOf(&igFile::_readMode),
                         igOffsetOf(&igFile::_openMode),
                         igOffsetOf(&igFile::_fileHandle),
                         igOffsetOf(&igFile::_optimalReadChunkSize),
                         igOffsetOf(&igFile::_optimalWriteChunkSize),
                         igOffsetOf(&igFile::_pageSize),
                         igOffsetOf(&igFile::_completeFilename)};
  meta->setupMetaFields(names, nullptr, offsets, first);
  // Made with the class, as the Core keeps meta enums for good.
  igFile::getOpenModeMetaEnum();
  igFile::getReadModeMetaEnum();
  meta->_abstractProxy = &igProxyTo<igPSPFile>;
}

void storePooled(igStringRef& field, const char* text) {
  // Interned before the old text is let go, so storing the same text never
  // frees it.
  field.adopt(text ? igInternShared(text) : nullptr);
}

}  // namespace

IG_DEFINE_META(igFile, igNamedObject, .abstract = true, .fieldSetup = &setupFileFields,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igFile::getOpenModeMetaEnum() {
  static igMetaEnum* modes = nullptr;
  if (!modes) {
    static const char* const names[] = {"kRead",        "kWrite",        "kAppend",
                                        "kReadWrite",   "kReadBinary",   "kWriteBinary",
                                        "kAppendBinary", "kReadWriteBinary", "kDefaultOpenMode"};
    static const int values[] = {kRead,        kWrite,        kAppend,          kReadWrite,      kReadBinary,
                                 kWriteBinary, kAppendBinary, kReadWriteBinary, kDefaultOpenMode};
    modes = igMetaEnum::create("OpenMode", names, values, 9);
  }
  return modes;
}

igMetaEnum* igFile::getReadModeMetaEnum() {
  static igMetaEnum* modes = nullptr;
  if (!modes) {
    static const char* const names[] = {"kDefaultReadMode", "kSequentialReadMode", "kChunkReadMode"};
    static const int values[] = {kDefaultReadMode, kSequentialReadMode, kChunkReadMode};
    modes = igMetaEnum::create("ReadMode", names, values, 3);
  }
  return modes;
}

void igFile::closeFile() { close(); }

int igFile::readWithCallback(void* buffer, int size, igFileReadCallback callback, void* userData) {
  const int count = read(buffer, 1, size);
  return callback(count, userData);
}

int igFile::getSize() {
  const int position = tell();
  if (position == -1) return -1;
  const int size = seek(0, 2) == 0 ? tell() : -1;
  if (seek(position, 0) != 0) return -1;
  return size;
}

void igFile::skipTo(int byte) {
  // Compared as signed bytes: a 0xFF byte reads as the end.
  const int wanted = static_cast<signed char>(byte);
  for (;;) {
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

}  // namespace Gap::Core
