// The screen fade: one colour over the whole picture with a timed
// transition. Channels are floats on the scale 0 to 255; nothing is drawn
// while the current alpha is 0.
#pragma once

#include <cstdint>

namespace ui {

struct ScreenFade {
  float start[4];  // R, G, B, A
  float target[4];
  float current[4];
  float difference[4];  // start - target
  float elapsed;
  float duration;
  uint8_t running;
};

// The colour at once; stops a running transition.
void SetFadeColor(ScreenFade& fade, int r, int g, int b, int a);
// A transition from the current colour to (r, g, b, a) over t seconds; does
// nothing at all when t <= 0.
void StartFade(ScreenFade& fade, int r, int g, int b, int a, float t);
// One frame of a running transition: the first frame shows the start
// colour, the target shows from the update whose elapsed time reaches the
// duration. The caller skips it for dt = 0.
void AdvanceFade(ScreenFade& fade, float dt);
// The current colour as one word, A in the top byte, then B, G, R; each
// channel truncated to an integer.
uint32_t PackedFadeColor(const ScreenFade& fade);

}  // namespace ui
