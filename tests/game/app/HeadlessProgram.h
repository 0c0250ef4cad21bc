// The program started in the test's own process as main starts it, headless
// (lock-step display, manual clock), up to and including AppInit, on a disc
// whose three archives are empty (none of the game's files there:
// each load finds nothing) unless the test has put its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/MainWindow.h"
#include "game/app/files/CKruFile.h"
#include "game/app/main/AppInit.h"
#include "game/app/main/FrameLoop.h"
#include "platform/io/devices.h"
#include "tests/platform/kit/tiny_archive.h"

namespace Gap::Gfx {
class igVisualContext;
}

// The program's rendering context; null when a step failed.
inline Gap::Gfx::igVisualContext* StartHeadlessProgram(unsigned int frames = 1) {
  // A disc that cannot be read ends AppInit early.
  for (const char* archive : File::CKruFile::kDiscArchivePaths) {
    const std::string path = std::string(archive);
    const std::filesystem::path host =
        std::filesystem::path(platform::io::getDeviceRoot("disc0:")) / path.substr(path.find(":/") + 2);
    if (std::filesystem::exists(host)) continue;
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << kit_test::kEmptyArchive;
  }
  CommandLine line;
  line.headless = true;
  line.frames = frames;
  startHost(line);
  if (!startEngineCore()) return nullptr;
  bindGamePools();
  if (AppInit() != 1) return nullptr;
  return GetVisualContext();
}
