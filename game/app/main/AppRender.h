// The frame's drawing: a movie frame while the movie player is open, then
// two blank frames, then normal frames. Main thread only.
#pragma once

#include <cstdint>

enum class RenderKind : uint8_t { kMovie, kBlank, kNormal };

// Frames cleared after the last movie frame.
constexpr int32_t kBlankFramesAfterMovie = 2;

// Which frame to draw: a movie frame while the player is open (the blank
// counter is set to kBlankFramesAfterMovie), else a blank frame while the
// counter is above 0 (counted down), else a normal one.
RenderKind ChooseRenderKind(bool movieOpen, int32_t& blankFrames);

// Draws the frame ChooseRenderKind picks on the program's context. A movie
// frame empties the screen print queue undrawn and lets the player draw
// and flip. A blank frame clears the colour only, with every bit set, and
// puts the clear colour back to opaque black. A normal frame: clear colour
// and depth, background sprites, foreground sprites, the screen print
// queue, the screen fade, and, while a system dialog is up, the dialog's
// step by the vertical blanks since its last step once the graphics engine
// has finished; the end of the scene submits and swaps. Always 1.
int AppRender();
