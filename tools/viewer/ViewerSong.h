// The song viewer's one mode: it loads what a play of song 0 needs (the
// note container, the hit effects, the singer, the song's stage and
// picture, the camera scene and the script of difficulty 0), waits for a
// fixed frame, then runs the play frames as the play scene does: the
// script player, the judge with the pad's presses, the singer, the stages
// and the props. The presses come from the program's pad script (--pad),
// timed to the script's notes. The frames the golden test captures are
// named by the script time they show.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

namespace viewer {

// The mode's call on which the play starts, whatever the loads took, so
// that a pad script's frames stay tied to the script's times: the script
// time t (s) is reached on call kSongStartCall + 30 t.
inline constexpr int32_t kSongStartCall = 100;

// The mode function, installed as the root task in place of the boot.
// Prints "<name> frame <n> blank <vertical blank>" for each named script
// time to the standard output, a line "grade <g> at <script time>" for each
// judged note, and a message to the error output for each content that
// fails to load (the play then goes on without it) and when the loads are
// still running at kSongStartCall (the play then starts late).
void SongMode(ModeRecord* record);

}  // namespace viewer
