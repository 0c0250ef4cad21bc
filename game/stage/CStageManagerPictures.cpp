// The stage manager's picture tweens: hiding, sliding and fading pictures.
#include "game/stage/CStageManager.h"
#include "game/ui/CSpriteManager.h"

namespace stage {

namespace {

// Where a picture slides to, by direction: up, down, left, right.
constexpr float kSlideTargets[][2] = {{240.0f, -136.0f}, {240.0f, 408.0f}, {-240.0f, 136.0f}, {720.0f, 136.0f}};

}  // namespace

void CStageManager::HidePicture(int32_t slot) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t first = slot < 0 ? 0 : slot;
  const int32_t last = slot < 0 ? kStageSlotCount - 1 : slot;
  for (int32_t id = first; id <= last; ++id) {
    if (!IsPicture(id)) continue;
    sprites.SetVisible(kStagePictureGroup, id, 0);
    _overlay[id] = 0;
    if (id == _current) _shown = 0;
  }
}

void CStageManager::SlidePictureOut(int32_t slot, int32_t direction, float seconds) {
  if (!IsPicture(slot) || direction < 0 || direction > 3) return;
  ui::GetSpriteManager().StartMoveTween(kStagePictureGroup, slot, seconds, kSlideTargets[direction][0],
                                        kSlideTargets[direction][1]);
  _overlay[slot] = 1;
}

void CStageManager::FadePictureOut(int32_t slot, float seconds) {
  if (!IsPicture(slot)) return;
  FadePicture(slot, 255, 0, seconds);
  _overlay[slot] = 1;
}

void CStageManager::FadePictureIn(int32_t slot, float seconds) {
  if (IsPicture(slot)) FadePicture(slot, 1, 255, seconds);
}

void CStageManager::FadePicture(int32_t slot, int32_t fromAlpha, int32_t toAlpha, float seconds) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetColor(kStagePictureGroup, slot, 255, 255, 255, fromAlpha);
  sprites.StartColorTween(kStagePictureGroup, slot, 255, 255, 255, toAlpha, seconds);
}

}  // namespace stage
