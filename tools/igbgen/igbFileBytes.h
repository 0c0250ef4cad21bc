// IGB files as bytes in memory: written through the sink file and read back
// through a memory file, as the game reads loaded files. For the tests and
// the fuzz and benchmark programs; the program defines the sink's meta
// object (see igIGBSinkFile.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemory.h"
#include "tools/igbgen/igIGBSinkFile.h"

namespace Gap::Core::igbgen {

// The bytes the directory writes, in the other byte order when `swap`;
// `written` gets the writer's result (0 or less on failure).
inline std::string writeDirectoryBytes(igIGBFile* directory, bool swap, int* written) {
  std::string bytes;
  *written = 0;
  igIGBSinkFile* sink = igIGBSinkFile::instantiateFromPool(nullptr);
  if (!sink) return bytes;
  sink->_bytes = &bytes;
  sink->_limit = -1;
  sink->_writeCalls = 0;
  directory->_endianSwap = swap;
  directory->_file = sink;
  *written = directory->writeFile(nullptr);
  directory->_file = nullptr;
  sink->_bytes = nullptr;
  sink->release();
  return bytes;
}

// The bytes of an IGB file holding `object` (and what it references) under
// `name`; empty when the file cannot be made.
inline std::string writeObjectBytes(igObject* object, const char* name, bool swap, int* written) {
  *written = 0;
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  if (!directory) return {};
  directory->addObject(object, name);
  std::string bytes = writeDirectoryBytes(directory, swap, written);
  directory->release();
  return bytes;
}

// Reads `size` bytes at `bytes` as an IGB file through a memory file of the
// given name. Answers the directory (the caller releases it; null when none
// could be made) and readFile's result in `result` (-2 when the memory file
// does not open).
inline igIGBFile* readDirectoryBytes(const void* bytes, std::size_t size, const char* name, int* result) {
  igMemoryFile::registerMemoryFile(name, const_cast<void*>(bytes), static_cast<unsigned int>(size));
  igMemoryFile* file = igMemoryFile::instantiateFromPool(nullptr);
  igIGBFile* directory = igIGBFile::instantiateFromPool(nullptr);
  *result = -2;
  if (file && directory) {
    file->setFileName(name);
    if (file->open(igFile::kReadBinary) == 0) {
      directory->_file = file;
      *result = directory->readFile(nullptr);
      directory->_file = nullptr;
      file->close();
    }
  }
  igObject::releaseIfSet(file);
  igMemoryFile::unregisterMemoryFile(name);
  return directory;
}

// Releases a directory the caller read, with the blocks its read left to
// the reader (igIGBFile::freeReaderBlocks): those no object took over.
inline void releaseReadDirectory(igIGBFile* directory) {
  if (!directory) return;
  directory->freeReaderBlocks();
  directory->release();
}

}  // namespace Gap::Core::igbgen
