// The program's test entry into rhythm play: a session asked for on the
// command line starts when the boot mode ends, in place of the title.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

namespace play {

struct PlayRequest {
  int32_t songId;  // from 47: extra song songId - 47
  int32_t difficulty;
  int32_t playType;
};

// Keeps the request for the next end of the boot mode (a later request
// replaces it).
void RequestPlayAfterBoot(const PlayRequest& request);

// With a request kept: the game data takes its play type, song id and
// difficulty (an extra song also becomes the selected extra song, its
// record filled from the catalogue after a discovery of the extra songs), the
// record becomes PlayMode's (active 1, phase 0, step 0), the request is
// used up and the answer is true. Without one: false, nothing changed.
bool StartRequestedPlay(ModeRecord& record);

}  // namespace play
