// The process-wide search path of igFile: one pooled string of
// comma-separated folders, tried in order for relative names.
#include <cstring>
#include <new>

#include "engine/core/io/igFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Made on first use and kept for the whole run: never destroyed, so no exit
// order can release it after the string pool is gone.
igStringRef& searchPath() {
  static igStringRef* path = nullptr;
  if (!path) {
    void* memory = igMallocFromPool(sizeof(igStringRef), igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
    static igStringRef fallback;
    path = memory ? new (memory) igStringRef() : &fallback;
    path->adopt(igInternShared("."));
  }
  return *path;
}

}  // namespace

void igFile::setSearchPath(const char* text) { searchPath().adopt(text ? igInternShared(text) : nullptr); }

const char* igFile::getSearchPath() { return searchPath().getString(); }

void igFile::loadSearchPath() {
  const igCoreState* state = igCoreState::getInstance();
  igRegistry* registry = state ? state->_registry : nullptr;
  igStringRef path;
  if (registry)
    registry->getStringRefValue(2, "searchFilePath", path, ".", false);
  else
    path.adopt(igInternShared("."));
  setSearchPath(path.getString() ? path.getString() : "");
}

bool igFile::nextSearchPathEntry(const char*& cursor, char* buffer, int bufferSize) {
  if (!cursor || !*cursor) return false;
  const char* comma = std::strchr(cursor, ',');
  const int length = static_cast<int>(comma ? comma - cursor : std::strlen(cursor));
  const char* entry = cursor;
  cursor = comma ? comma + 1 : nullptr;
  if (length >= bufferSize - 2) return false;
  std::memcpy(buffer, entry, static_cast<size_t>(length));
  buffer[length] = '\0';
  if (length == 1 && entry[0] == '.') {
    buffer[0] = '\0';
  } else if (length > 0 && buffer[length - 1] != '/' && buffer[length - 1] != '\\') {
    buffer[length] = '/';
    buffer[length + 1] = '\0';
  }
  return true;
}

}  // namespace Gap::Core
