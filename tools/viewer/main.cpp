// stage_viewer: the game's program with its boot replaced by the viewer's
// timeline (ViewerTimeline.h). It starts the host, the engine core and
// AppInit as koru2 does and takes koru2's command line; a pad script is
// refused, the timeline needs none.
#include <cstdio>
#include <string>

#include "game/app/AppInit.h"
#include "game/app/CommandLine.h"
#include "game/app/FrameLoop.h"
#include "game/app/ModeSlots.h"
#include "game/app/ProgramStart.h"
#include "platform/power/exit.h"
#include "tools/viewer/ViewerTimeline.h"

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(argc - 1, argv + 1, line, error)) {
    std::fprintf(stderr, "stage_viewer: %s\n", error.c_str());
    return 2;
  }
  if (!line.padScript.empty()) {
    std::fprintf(stderr, "stage_viewer: --pad is not taken, the timeline is fixed\n");
    return 2;
  }
  if (!startProgram(line)) return 1;
  AppInit();
  // The viewer's mode takes the root record before the first frame, so the
  // boot never runs.
  SetRootModeTask(GetModeSlots(), &viewer::ViewerMode);
  const int status = runAppFrames(line);
  if (status != 0) return status;
  sceKernelExitGame();
}
