// Reads a generated scene file's bytes back as the game loads scenes:
// through the resource manager, from memory.
#pragma once

#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/sg/igSceneInfo.h"
#include "tests/engine/core/io/igMemoryFileLoads.h"

namespace Gap::Sg::discgen::testing {

// The first info of the class in the file loaded by name from the bytes;
// the resource manager keeps it. Null when the file does not load.
inline Core::igInfo* loadInfo(const char* name, const std::string& bytes, const char* infoClass) {
  Core::igMemoryFile::registerMemoryFile(name, const_cast<char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()));
  Core::igDirectory* directory = nullptr;
  {
    Core::testing::MemoryFileLoads loads;
    directory = Core::igResource::getInstance()->loadSynchronous(name);
  }
  Core::igMemoryFile::unregisterMemoryFile(name);
  if (!directory) return nullptr;
  return Core::igResource::getInstance()->getInfo(name, infoClass, 0);
}

// The scene info of a scene file, as loadInfo.
inline igSceneInfo* loadScene(const char* name, const std::string& bytes) {
  return static_cast<igSceneInfo*>(loadInfo(name, bytes, "igSceneInfo"));
}

}  // namespace Gap::Sg::discgen::testing
