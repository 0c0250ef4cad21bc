/*
 * Joins a folder and a file name into one exactly sized pool block.
 */
#include "engine/gfx/image/igImagePath.h"

#include <cstdio>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Gfx {

char* igJoinImagePath(const char* folder, const char* name, Core::igMemoryPool* pool) {
  if (!pool) return nullptr;
  if (!name) name = "";
  const bool joined = folder && *folder;
  // Counts the separator and the terminator: "img" and "a.png" need 3 + 1 + 5 + 1 = 10 bytes. The
  // memcpy below relies on this size to bring the terminator along.
  const unsigned int size = static_cast<unsigned int>((joined ? std::strlen(folder) + 1 : 0) + std::strlen(name) + 1);
  auto* path = static_cast<char*>(pool->malloc(size));
  if (!path) return nullptr;
  if (joined)
    std::snprintf(path, size, "%s/%s", folder, name);
  else
    std::memcpy(path, name, size);
  return path;
}

}  // namespace Gap::Gfx
