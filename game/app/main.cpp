// koru2. Starts the engine core as the game does, opens the window with its
// rendering context and runs frames (see CommandLine.h for the options).
// Like the game, it never ends the engine: the process ends with it.
#include <cstdio>
#include <string>

#include "game/app/CommandLine.h"
#include "game/app/EngineStart.h"
#include "game/app/FrameLoop.h"

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(argc - 1, argv + 1, line, error)) {
    std::fprintf(stderr, "koru2: %s\n", error.c_str());
    return 2;
  }
  // The devices are mapped before anything opens a file.
  mapDeviceRoots(line);
  if (!startEngineCore()) return 1;
  return runFrames(line);
}
