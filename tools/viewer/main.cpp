// stage_viewer: the game's program with its boot replaced by the viewer's
// timeline (ViewerTimeline.h), or with --song by the song viewer's play of
// song 0 (ViewerSong.h). It starts the host, the engine core and AppInit as
// koru2 does and takes koru2's command line; a pad script is refused by the
// timeline, which needs none, and plays the song viewer's presses.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/app/ModeSlots.h"
#include "game/app/main/AppInit.h"
#include "game/app/main/CommandLine.h"
#include "game/app/main/FrameLoop.h"
#include "game/app/main/ProgramStart.h"
#include "platform/ctrl/padScript.h"
#include "platform/power/exit.h"
#include "tools/viewer/ViewerSong.h"
#include "tools/viewer/ViewerTimeline.h"

int main(int argc, char** argv) {
  // --song, anywhere on the line, chooses the song viewer; the rest is
  // koru2's command line.
  bool song = false;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--song") == 0)
      song = true;
    else
      args.push_back(argv[i]);
  }
  CommandLine line;
  std::string error;
  if (!parseCommandLine(static_cast<int>(args.size()), args.data(), line, error)) {
    std::fprintf(stderr, "stage_viewer: %s\n", error.c_str());
    return 2;
  }
  if (!song && !line.padScript.empty()) {
    std::fprintf(stderr, "stage_viewer: --pad is not taken, the timeline is fixed\n");
    return 2;
  }
  platform::ctrl::PadScript script;
  if (!line.padScript.empty() && !platform::ctrl::loadPadScript(line.padScript, script, error)) {
    std::fprintf(stderr, "stage_viewer: pad script %s\n", error.c_str());
    return 2;
  }
  platform::ctrl::PadScriptPlayer pad(std::move(script));
  if (!startProgram(line)) return 1;
  AppInit();
  // The viewer's mode takes the root record before the first frame, so the
  // boot never runs.
  SetRootModeTask(GetModeSlots(), song ? &viewer::SongMode : &viewer::ViewerMode);
  const int status = runAppFrames(line, line.padScript.empty() ? nullptr : &pad);
  if (status != 0) return status;
  sceKernelExitGame();
}
