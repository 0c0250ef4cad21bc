// The title-screen demo's banner: sprite set 1655 in sprite group 1, set
// slot 2, and sprite 6 made from it, hidden until the play mode shows it.
#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

constexpr int32_t kBannerSet = 1655;
constexpr int32_t kBannerGroup = 1;
constexpr int32_t kBannerSetSlot = 2;
constexpr int32_t kBannerSprite = 6;
constexpr float kBannerX = 64.0f;
constexpr float kBannerY = 253.0f;
constexpr float kBannerDepth = 1.0f;

}  // namespace

int32_t CPlayScene::LoadDemoBanner() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (sprites.LoadSpriteSet(kBannerGroup, kBannerSetSlot, kBannerSet) == 0) return 0;
  // A set that did not load leaves no banner: Show and Free find none.
  if (sprites.GetSetSlot(kBannerGroup, kBannerSetSlot) != ui::kFreeSetSlot &&
      sprites.CreateSprite(kBannerGroup, kBannerSetSlot, kBannerSprite, 0, 0, kBannerX, kBannerY, kBannerDepth) >= 0) {
    sprites.SetVisible(kBannerGroup, kBannerSprite, 0);
  }
  demoBannerLoaded_ = 1;
  return 1;
}

void CPlayScene::ShowDemoBanner() {
  if (GetGameData().GetPlayType() != kPlayDemo) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColor(kBannerGroup, kBannerSprite, 255, 255, 255, 255);
  sprites.SetVisible(kBannerGroup, kBannerSprite, 1);
}

void CPlayScene::FreeDemoBanner() {
  if (demoBannerLoaded_ == 0) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.DeleteSprite(kBannerGroup, kBannerSprite);
  sprites.FreeSpriteSet(kBannerGroup, kBannerSetSlot);
  demoBannerLoaded_ = 0;
}

}  // namespace play
