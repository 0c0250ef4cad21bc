// The background colour a viewing or edit-play session is shown on, chosen
// with held buttons as the session starts.
#pragma once

#include <cstdint>

namespace play {

// A held button (game button number) and the colour it chooses.
struct BackgroundChoice {
  int32_t button;
  float rgb[3];
};

// The game data's colour becomes the choice's (coloured-background flag
// set), or opaque black with the flag clear for null.
void SetPlayBackground(const BackgroundChoice* choice);
// The clear colour becomes the game data's colour; while the flag is set
// the program-wide singer casts no ground shadow.
void ApplyPlayBackground();

}  // namespace play
