/*
 * Keeps one igFile open for a named file and serves byte ranges from it. open must succeed before
 * readAt can, and a failure in either prints a message and closes, which leaves the object without
 * name or file, so a caller must open again before reading on. The symbol calls here are defaults
 * that report failure, and the dump calls do nothing.
 */
#include "engine/core/io/igProgramFile.h"

#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// A program file belongs to the running program, not to a data file.
void setupProgramFileClass() { igProgramFile::_Meta->_persistent = false; }

}  // namespace

IG_FIELDS(igProgramFile) = {
    IG_FIELD(igStringMetaField, _fileName).transient(),
    IG_FIELD(igObjectRefMetaField, _file).transient(),
};

IG_DEFINE_META(igProgramFile, igObject, .fields = &igProgramFile::_fields, .fieldSetup = &setupProgramFileClass,
               .libraryGuard = &igCoreLibraryGuard)

void igProgramFile::userRelease() {
  close();
  igObject::userRelease();
}

const char* igProgramFile::nameText() const {
  const char* name = _fileName.getString();
  return name ? name : "";
}

void igProgramFile::reset() {
  _fileName.adopt(nullptr);
  igObject::releaseIfSet(_file);
  _file = nullptr;
}

int igProgramFile::open(const char* name) {
  reset();
  _fileName.adopt(name ? igInternShared(name) : nullptr);
  _file = igFile::instantiateFromPool(getMemoryPool());
  if (_file) {
    _file->setFileName(nameText());
    if (_file->open(igFile::kReadBinary) == 0) return 0;
  }
  // A missing file object and a failed open both end here. The message comes before close, whose
  // reset empties the name.
  igStdOutPrintf("Unable to open: %s\n", nameText());
  igStdOutFlush();
  close();
  return 1;
}

int igProgramFile::close() {
  if (_file) _file->close();
  reset();
  return 0;
}

int igProgramFile::readAt(uint32_t offset, uint32_t size, void*& buffer) {
  // Only the bytes the file holds are read: its size bounds every range.
  const int fileSize = _file ? _file->getSize() : -1;
  const uint32_t available = fileSize < 0 ? 0u : static_cast<uint32_t>(fileSize);
  if (!_file || fileSize < 0 || offset > available || _file->seek(static_cast<int>(offset), 0) == -1) {
    igStdOutPrintf("Error seeking to offset 0x%x in: %s\n", offset, nameText());
    igStdOutFlush();
    close();
    return 1;
  }
  // Subtracting cannot wrap, since offset is at most available here, whereas offset + size could.
  // In a 100-byte file, offset 96 with size 8 fails because only 4 bytes remain.
  if (size > available - offset) {
    igStdOutPrintf("Error reading: %s\n", nameText());
    igStdOutFlush();
    close();
    return 1;
  }
  if (!buffer) {
    // A zero size still asks for one byte, so that a null result can be taken as failure.
    buffer = igMallocFromPool(size ? size : 1u, getMemoryPool());
    if (!buffer) {
      igStdOutPrintf("Error allocating buffer size 0x%x in: %s\n", size, nameText());
      igStdOutFlush();
      close();
      return 1;
    }
  }
  std::memset(buffer, 0, size);
  // The range is asked for as one item, so a result other than 1 means it did not arrive whole.
  if (size > 0 && _file->read(buffer, static_cast<int>(size), 1) != 1) {
    igStdOutPrintf("Error reading: %s\n", nameText());
    igStdOutFlush();
    close();
    return 1;
  }
  return 0;
}

int igProgramFile::loadSymbols() { return 1; }

int igProgramFile::fillSymbolTable(igSymbolTable*, bool) { return 1; }

int igProgramFile::demangle(const char*, char*, int) { return 1; }

void igProgramFile::dumpHeader() {}

void igProgramFile::dumpSectionHeaders() {}

void igProgramFile::dumpSymbols() {}

}  // namespace Gap::Core
