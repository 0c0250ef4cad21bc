// discgen <out-dir> [<data-dir>] [<ms-dir>]: writes the generator's scene
// files into the folder, as IGB files made by the engine's own writer from
// graphs built in code, and the disc tree "disc0:" maps to (KruDisc.h) from
// the data folder (by default the source tree's data/); with a memory-stick
// folder, also the extra-content packages there (KruExtraContent.h) and
// the edit save "EDIT00" and the predecessor's edit save "EDIT00" when
// the stick has none (KruEditSave.h, tools/kr1edit/Kr1EditSaveFile.h).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/app/EngineStart.h"
#include "tools/discgen/KruDisc.h"
#include "tools/discgen/KruEditSave.h"
#include "tools/discgen/KruExtraContent.h"
#include "tools/discgen/igDiscWriter.h"
#include "tools/kr1edit/Kr1EditSaveFile.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s <out-dir> [<data-dir>] [<ms-dir>]\n", argv[0]);
    return 2;
  }
  const std::string dataDir = argc >= 3 ? argv[2] : KORU2_DATA_DIR;
  if (!startEngineCore()) {
    std::fprintf(stderr, "discgen: the engine core did not start\n");
    return 1;
  }
  Gap::Sg::igSgLibraryInit();
  std::vector<std::string> written;
  std::string message;
  const bool ok = Gap::Sg::discgen::writeSceneFolder(argv[1], written, message);
  for (const std::string& path : written) std::printf("wrote %s\n", path.c_str());
  if (!ok) {
    std::fprintf(stderr, "discgen: %s\n", message.c_str());
    return 1;
  }
  const auto progress = [](const std::string& line) {
    std::printf("discgen: %s\n", line.c_str());
    std::fflush(stdout);
  };
  if (!koru2::discgen::writeDisc(argv[1], dataDir, message, progress)) {
    std::fprintf(stderr, "discgen: %s\n", message.c_str());
    return 1;
  }
  std::printf("wrote the disc under %s\n", argv[1]);

  if (argc == 4) {
    if (!discgen::writeExtraContent(argv[3], dataDir, message) ||
        !koru2::discgen::WriteSampleEditSave(argv[3], dataDir, message) ||
        !koru2::kr1edit::WriteSampleKr1EditSave(argv[3], dataDir, message)) {
      std::fprintf(stderr, "discgen: %s\n", message.c_str());
      return 1;
    }
    std::printf("wrote the extra content under %s\n", argv[3]);
  }
  return 0;
}
