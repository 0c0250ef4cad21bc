// The white fades that frame a session: the screen fades to white before a
// change and in from white after it.
#pragma once

namespace play {

// Fade colour (255, 255, 255, 0), then a fade to (255, 255, 255, 255).
void FadeToWhite(float seconds);
// Fade colour (255, 255, 255, 255), then a fade to (255, 255, 255, 0).
void FadeInFromWhite(float seconds);

}  // namespace play
