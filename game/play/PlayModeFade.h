// The full-screen fades of play: the screen fades to white (or black)
// before a change and in from it after.
#pragma once

namespace play {

// Fade colour (255, 255, 255, 0), then a fade to (255, 255, 255, 255).
void FadeToWhite(float seconds);
// Fade colour (255, 255, 255, 255), then a fade to (255, 255, 255, 0).
void FadeInFromWhite(float seconds);
// The same with black.
void FadeToBlack(float seconds);
void FadeInFromBlack(float seconds);

}  // namespace play
