/*
 * Runs a colour fade held wholly in the caller's ScreenFade: StartFade fixes the end colours,
 * AdvanceFade moves `current` between them and PackedFadeColor reads it.
 */
#include "game/ui/ScreenFade.h"

namespace ui {

void SetFadeColor(ScreenFade& fade, int r, int g, int b, int a) {
  const int rgba[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) fade.current[c] = static_cast<float>(rgba[c]);
  fade.running = 0;
}

void StartFade(ScreenFade& fade, int r, int g, int b, int a, float t) {
  // The negated test also turns away NaN; AdvanceFade divides by this time.
  if (!(t > 0.0f)) return;
  const int rgba[4] = {r, g, b, a};
  fade.running = 1;
  fade.duration = t;
  fade.elapsed = 0.0f;
  for (int c = 0; c < 4; ++c) {
    fade.start[c] = fade.current[c];
    fade.target[c] = static_cast<float>(rgba[c]);
    fade.difference[c] = fade.start[c] - fade.target[c];
  }
}

void AdvanceFade(ScreenFade& fade, float dt) {
  if (!fade.running) return;
  // With duration 1 and dt 0.25 the updates show 0, 0.25 and 0.5, and the fourth lands on the
  // target.
  const float f = fade.elapsed / fade.duration;
  for (int c = 0; c < 4; ++c) fade.current[c] = fade.start[c] - fade.difference[c] * f;
  fade.elapsed += dt;
  if (fade.elapsed >= fade.duration) {
    fade.running = 0;
    fade.elapsed = fade.duration;
    for (int c = 0; c < 4; ++c) fade.current[c] = fade.target[c];
  }
}

uint32_t PackedFadeColor(const ScreenFade& fade) {
  uint32_t packed = 0;
  // Going from A down leaves R lowest: (255, 0, 0, 128) packs to 0x800000FF.
  for (int c = 3; c >= 0; --c) packed = packed << 8 | (static_cast<uint32_t>(static_cast<int>(fade.current[c])) & 0xFF);
  return packed;
}

}  // namespace ui
