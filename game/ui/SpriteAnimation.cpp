/*
 * Fills new sprite records with drawable defaults and advances their blinking and tweens.
 * AnimateSprite settles visibility first, then passes each active tween through StepTween, which
 * gives this frame's fraction and clears `active` at the end. The colour setters stop or replace
 * the colour tween of the same record, the one tween that can restart itself.
 */
#include "game/ui/SpriteAnimation.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace ui {

SpriteRecord MakeSpriteRecord(int32_t set, int32_t frame, int32_t anchor, float x, float y, float depth) {
  SpriteRecord record{};
  record.used = 1;
  record.visible = 1;
  record.depth = depth;
  record.set = set;
  record.frame = frame;
  record.x = x;
  record.y = y;
  record.scale = 1.0f;
  record.scaleX = 1.0f;
  record.scaleY = 1.0f;
  // With the zeroed start, an end of 1, 1 shows the whole frame.
  record.crop[2] = 1.0f;
  record.crop[3] = 1.0f;
  record.anchor = anchor;
  std::fill(std::begin(record.color), std::end(record.color), uint8_t{255});
  record.uOrientation = 1;
  record.vOrientation = 1;
  return record;
}

namespace {

// The fraction reached before this frame, then the step: answers whether the
// tween is still running. `active`, `elapsed` and `duration` are the tween's.
template <class Tween>
bool StepTween(Tween& tween, float dt, float& fraction) {
  // With duration 1 and dt 0.5, three calls run with fractions 0, 0.5 and 1; the fourth finds 1.5
  // elapsed and ends the tween.
  fraction = tween.elapsed / tween.duration;
  const bool running = tween.elapsed <= tween.duration;
  tween.elapsed += dt;
  if (!running) tween.active = 0;
  return running;
}

float Lerp(float from, float to, float f) { return from + (to - from) * f; }

void BlendColor(const ColorTween& tween, float f, uint8_t out[4]) {
  for (int c = 0; c < 4; ++c) {
    const float value = Lerp(tween.from[c], tween.to[c], f);
    // Clamped before narrowing, since a fraction above 1 can carry the value past 255 or below 0,
    // where a byte would wrap.
    out[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
  }
}

void AnimateColor(SpriteRecord& record, float dt) {
  ColorTween& tween = record.colorTween;
  float f = 0.0f;
  if (StepTween(tween, dt, f)) {
    BlendColor(tween, f, record.color);
    return;
  }
  if (record.colorLoop || record.colorPingPong) {
    // StepTween has just cleared the flag, so a repeating tween must set it again.
    tween.active = 1;
    // Carries the overshoot into the next run: with duration 1 and dt 0.25 the tween ends at 1.25,
    // has been stepped to 1.5 and goes on from 0.5.
    tween.elapsed -= tween.duration;
    if (!record.colorLoop) std::swap(tween.from, tween.to);
    BlendColor(tween, tween.elapsed / tween.duration, record.color);
    return;
  }
  std::memcpy(record.color, tween.to, 4);
}

void AnimateTweens(SpriteRecord& record, float dt) {
  float f = 0.0f;
  if (MoveTween& move = record.moveTween; move.active) {
    const bool running = StepTween(move, dt, f);
    record.x = running ? Lerp(move.fromX, move.toX, f) : move.toX;
    record.y = running ? Lerp(move.fromY, move.toY, f) : move.toY;
  }
  if (FloatTween& rotation = record.rotationTween; rotation.active) {
    record.rotation = StepTween(rotation, dt, f) ? Lerp(rotation.from, rotation.to, f) : rotation.to;
  }
  if (record.colorTween.active) AnimateColor(record, dt);
  if (FloatTween& scale = record.scaleTween; scale.active) {
    record.scale = StepTween(scale, dt, f) ? Lerp(scale.from, scale.to, f) : scale.to;
  }
  if (ScaleXYTween& scale = record.scaleXYTween; scale.active) {
    const bool running = StepTween(scale, dt, f);
    record.scaleX = running ? Lerp(scale.fromX, scale.toX, f) : scale.toX;
    record.scaleY = running ? Lerp(scale.fromY, scale.toY, f) : scale.toY;
  }
}

}  // namespace

void AnimateSprite(SpriteRecord& record, float dt) {
  if (record.blink) {
    // The timer is tested before it advances: with period 1 and dt 0.25 the sprite shows at 0,
    // 0.25 and 0.5 and is hidden at 0.75 and 1, after which the timer restarts.
    record.visible = record.blinkTimer <= record.blinkPeriod * 0.5f ? 1 : 0;
    if (record.blinkTimer >= record.blinkPeriod) {
      record.blinkTimer = 0.0f;
    } else {
      record.blinkTimer += dt;
    }
  }
  // Blinking has to run before this return, or a sprite it had hidden would never come back.
  if (!record.updateWhenHidden && !record.visible) return;
  AnimateTweens(record, dt);
}

void SetSpriteColor(SpriteRecord& record, const uint8_t rgba[4], bool show) {
  // A tween left active would overwrite the new colour on the next update.
  record.colorTween.active = 0;
  if (show && rgba[3] != 0) record.visible = 1;
  std::memcpy(record.color, rgba, 4);
}

void StartSpriteColorTween(SpriteRecord& record, const uint8_t rgba[4], float t) {
  if (rgba[3] != 0) record.visible = 1;
  if (t <= 0.0f) {
    SetSpriteColor(record, rgba, true);
    return;
  }
  ColorTween& tween = record.colorTween;
  // Already at the wanted colour: a tween under way is stopped, or it would move the colour off
  // again.
  if (std::memcmp(record.color, rgba, 4) == 0) {
    tween.active = 0;
    return;
  }
  // Starting from the colour shown now lets a new tween replace a running one without a jump.
  std::memcpy(tween.from, record.color, 4);
  std::memcpy(tween.to, rgba, 4);
  tween.duration = t;
  tween.elapsed = 0.0f;
  tween.active = 1;
}

}  // namespace ui
