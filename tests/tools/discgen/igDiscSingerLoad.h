// The generated singer's files, written once per test program and read
// back by id through the resource manager, as the game loads them.
#pragma once

#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscSingerFiles.h"

namespace Gap::Sg::discgen::testing {

// The first info of the class in the singer file of that id; null when
// the generator fails, the id names no singer file or the file does not
// load. Starts the libraries it needs.
inline Core::igInfo* loadSingerFile(int id, const char* infoClass) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  static std::vector<DiscSceneFile> files;
  std::string message;
  if (files.empty() && !writeSingerFiles(files, message)) return nullptr;
  for (DiscSceneFile& file : files)
    if (file.id == id) return loadInfo(file.name, file.bytes, infoClass);
  return nullptr;
}

}  // namespace Gap::Sg::discgen::testing
