// packer <folder> <archive>: packs every file under the folder into a new
// packed archive, named by their paths relative to the folder.
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "tools/packer/igPackFolder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <archive>\n", argv[0]);
    return 2;
  }
  if (!startEngineCore()) {
    std::fprintf(stderr, "packer: the engine core did not start\n");
    return 1;
  }
  std::vector<std::string> stored;
  std::string message;
  if (!Gap::Core::igPackFolder(argv[1], argv[2], stored, message)) {
    std::fprintf(stderr, "packer: %s\n", message.c_str());
    return 1;
  }
  std::printf("packed %zu files into %s\n", stored.size(), argv[2]);
  return 0;
}
