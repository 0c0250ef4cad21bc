#include "game/play/PlayModeFade.h"

#include "game/ui/CSpriteManager.h"

namespace play {

void FadeToWhite(float seconds) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, 0);
  sprites.StartFade(255, 255, 255, 255, seconds);
}

void FadeInFromWhite(float seconds) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetFadeColor(255, 255, 255, 255);
  sprites.StartFade(255, 255, 255, 0, seconds);
}

}  // namespace play
