// The stage manager's picture tweens: hiding, sliding and fading pictures.
#include "game/stage/CStageManager.h"
#include "game/ui/CSpriteManager.h"

namespace stage {

namespace {

// Where a picture slides to, by direction: up, down, left, right.
constexpr float kSlideTargets[][2] = {{240.0f, -136.0f}, {240.0f, 408.0f}, {-240.0f, 136.0f}, {720.0f, 136.0f}};

// A tween of `seconds` of which `elapsed` have passed: the fraction done and
// the seconds left. Restarted from its state at that fraction over the
// seconds left, a linear tween runs on along the same line.
struct TweenRest {
  float fraction;
  float seconds;
};
TweenRest RestOf(float seconds, float elapsed) {
  if (elapsed <= 0.0f) return {0.0f, seconds};
  if (elapsed >= seconds) return {1.0f, 0.0f};
  return {elapsed / seconds, seconds - elapsed};
}

float Lerp(float from, float to, float fraction) { return from + (to - from) * fraction; }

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

void CStageManager::SlidePictureOut(int32_t slot, int32_t direction, float seconds, float elapsed) {
  if (!IsPicture(slot) || direction < 0 || direction > 3) return;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const TweenRest rest = RestOf(seconds, elapsed);
  const float* to = kSlideTargets[direction];
  if (rest.fraction > 0.0f) {
    sprites.SetPosition(kStagePictureGroup, slot,
                        Lerp(sprites.GetPositionX(kStagePictureGroup, slot), to[0], rest.fraction),
                        Lerp(sprites.GetPositionY(kStagePictureGroup, slot), to[1], rest.fraction));
  }
  sprites.StartMoveTween(kStagePictureGroup, slot, rest.seconds, to[0], to[1]);
  MarkLeaving(slot, elapsed > 0.0f && rest.seconds == 0.0f);
}

void CStageManager::FadePictureOut(int32_t slot, float seconds, float elapsed) {
  if (!IsPicture(slot)) return;
  FadePicture(slot, 255, 0, seconds, elapsed);
  MarkLeaving(slot, elapsed > 0.0f && RestOf(seconds, elapsed).seconds == 0.0f);
}

void CStageManager::MarkLeaving(int32_t slot, bool seekedPastEnd) {
  // Seeked past its end, the picture is gone, as the first update after the
  // end leaves it; otherwise that update hides it once the tween ends.
  if (seekedPastEnd) {
    ui::GetSpriteManager().SetVisible(kStagePictureGroup, slot, 0);
    _overlay[slot] = 0;
    return;
  }
  _overlay[slot] = 1;
}

void CStageManager::FadePictureIn(int32_t slot, float seconds, float elapsed) {
  if (IsPicture(slot)) FadePicture(slot, 1, 255, seconds, elapsed);
}

void CStageManager::FadePicture(int32_t slot, int32_t fromAlpha, int32_t toAlpha, float seconds, float elapsed) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const TweenRest rest = RestOf(seconds, elapsed);
  // Truncated as the sprites' colour tween truncates.
  const auto alpha =
      static_cast<int32_t>(Lerp(static_cast<float>(fromAlpha), static_cast<float>(toAlpha), rest.fraction));
  sprites.SetColor(kStagePictureGroup, slot, 255, 255, 255, alpha);
  sprites.StartColorTween(kStagePictureGroup, slot, 255, 255, 255, toAlpha, rest.seconds);
}

}  // namespace stage
