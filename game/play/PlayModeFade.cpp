#include "game/play/PlayModeFade.h"

#include <cstdint>

#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// The fade colour `level` grey at alpha `from`, fading to alpha `to`.
void Fade(int32_t level, int32_t from, int32_t to, float seconds) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(level, level, level, from);
  sprites.StartFade(level, level, level, to, seconds);
}

}  // namespace

void FadeToWhite(float seconds) { Fade(255, 0, 255, seconds); }
void FadeInFromWhite(float seconds) { Fade(255, 255, 0, seconds); }
void FadeToBlack(float seconds) { Fade(0, 0, 255, seconds); }
void FadeInFromBlack(float seconds) { Fade(0, 255, 0, seconds); }

}  // namespace play
