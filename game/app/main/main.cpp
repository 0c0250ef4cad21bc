// koru2, the game's program (see CommandLine.h for the options). It starts
// the host (display, sound), registers the system callbacks, starts the
// engine core as the game sets it up, then AppInit and the frames. The
// program ends through the system's exit request, or after the frames the
// command line asks for.
#include <cstdio>
#include <string>

#include "game/app/main/CommandLine.h"
#include "game/app/main/FrameLoop.h"
#include "game/app/main/ProgramStart.h"
#include "platform/power/exit.h"

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(argc - 1, argv + 1, line, error) || !checkOutputFiles(line, error)) {
    std::fprintf(stderr, "koru2: %s\n", error.c_str());
    return 2;
  }
  if (!startProgram(line)) return 1;
  const int status = runFrames(line);
  if (status != 0) return status;
  // The program-wide objects live as long as the process: it ends at once,
  // as the system ends it, without tearing them down.
  sceKernelExitGame();
}
