/*
 * Tweens one sprite's colour to 255, 255, 255, 0 and, in a separate call, deletes that sprite and
 * then its set.
 */
#include "game/app/StartupPicture.h"

#include "game/ui/CSpriteManager.h"

void FadeOutStartupPicture(float seconds) {
  ui::GetSpriteManager().StartColorTween(kStartupPictureGroup, kStartupPictureSprite, 255, 255, 255, 0, seconds);
}

void RemoveStartupPicture() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.DeleteSprite(kStartupPictureGroup, kStartupPictureSprite);
  sprites.FreeSpriteSet(kStartupPictureGroup, kStartupPictureSlot);
  sprites.Tick(0.0f);
}
