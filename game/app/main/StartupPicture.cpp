/*
 * Shows, fades and removes one sprite, which the header's constants identify across the three
 * calls: the picture must be shown first and removed last.
 */
#include "game/app/main/StartupPicture.h"

#include "engine/gfx/context/igVisualContext.h"
#include "game/app/MainWindow.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"

namespace {

// Clear flags of the context: colour and depth.
constexpr int kClearColourAndDepth = 3;
constexpr int32_t kForegroundPass = 0;

}  // namespace

int ShowStartupScreen() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // 0 means the load is still under way. The pump inside the loop moves it on, as no frame loop
  // runs yet; another answer, a failure included, ends the wait.
  while (sprites.LoadSpriteSet(kStartupPictureGroup, kStartupPictureSlot, kStartupPictureSet) == 0) {
    GetKruFile().Pump();
  }
  sprites.CreateSprite(kStartupPictureGroup, kStartupPictureSlot, kStartupPictureSprite, 0, 0, 240.0f, 136.0f, 0.5f);
  sprites.Tick(0.0f);
  Gap::Gfx::igVisualContext* context = GetVisualContext();
  context->beginScene();
  context->clear(kClearColourAndDepth);
  sprites.Draw(kForegroundPass);
  context->endScene();
  return 1;
}

void FadeOutStartupPicture(float seconds) {
  ui::GetSpriteManager().StartColorTween(kStartupPictureGroup, kStartupPictureSprite, 255, 255, 255, 0, seconds);
}

void RemoveStartupPicture() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The sprite goes before the set it shows.
  sprites.DeleteSprite(kStartupPictureGroup, kStartupPictureSprite);
  sprites.FreeSpriteSet(kStartupPictureGroup, kStartupPictureSlot);
  sprites.Tick(0.0f);
}
