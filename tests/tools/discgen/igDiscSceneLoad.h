// Reads a generated scene file's bytes back as the game loads scenes:
// through the resource manager, from memory.
#pragma once

#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "tests/engine/core/io/igMemoryFileLoads.h"
#include "tools/discgen/igDiscWriter.h"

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

// The test character's three files as the game reads them: written by the
// generator, the prop file loaded through the resource manager, which loads
// the files it names.
struct CharacterFiles {
  igAnimationDatabase* character = nullptr;
  igAnimationDatabase* motions = nullptr;
  igSceneInfo* prop = nullptr;
};

// False (with a message) when the files cannot be written or do not load;
// the resource manager keeps what it loaded.
inline bool loadCharacterFiles(CharacterFiles& files, std::string& message) {
  std::string bytes[kCharacterFileCount];
  if (!writeCharacterBytes(bytes, message)) return false;
  for (int i = 0; i < kCharacterFileCount; ++i)
    Core::igMemoryFile::registerMemoryFile(kCharacterFiles[i], bytes[i].data(),
                                           static_cast<unsigned int>(bytes[i].size()));
  Core::igResource* resources = Core::igResource::getInstance();
  Core::igDirectory* loaded = nullptr;
  {
    Core::testing::MemoryFileLoads loads;
    loaded = resources->loadSynchronous(kCharacterFiles[2]);
  }
  for (int i = 0; i < kCharacterFileCount; ++i) Core::igMemoryFile::unregisterMemoryFile(kCharacterFiles[i]);
  files.character = static_cast<igAnimationDatabase*>(resources->getInfo(kCharacterFiles[0], "igAnimationDatabase", 0));
  files.motions = static_cast<igAnimationDatabase*>(resources->getInfo(kCharacterFiles[1], "igAnimationDatabase", 0));
  files.prop = static_cast<igSceneInfo*>(resources->getInfo(kCharacterFiles[2], "igSceneInfo", 0));
  if (loaded && files.character && files.motions && files.prop) return true;
  message = "the character's files did not load";
  return false;
}

}  // namespace Gap::Sg::discgen::testing
