// One sprite: a frame of a loaded sprite set placed on the 480 x 272 screen,
// with its tweens and blinking. A plain value: the edit screen copies whole
// records out and back. Angles in degrees, times in seconds, positions in
// screen pixels.
#pragma once

#include <cstdint>
#include <type_traits>

namespace ui {

inline constexpr int kSpriteRecordCount = 230;
inline constexpr int kSpriteGroupCount = 20;
inline constexpr int kSpriteSetRecordCount = 64;
inline constexpr int kSetSlotCount = 64;
inline constexpr uint8_t kFreeSetSlot = 0xFF;
// A sprite at this depth or deeper is never listed, so never drawn.
inline constexpr float kSpriteDepthLimit = 100.0001f;

enum SpriteAnchor : int32_t {
  kAnchorCentre = 0,
  kAnchorTopLeft = 1,
  kAnchorTopRight = 2,
  kAnchorBottomLeft = 3,
  kAnchorBottomRight = 4,
};

enum SpritePass : uint8_t { kForegroundPass = 0, kBackgroundPass = 1 };

struct ColorTween {
  uint8_t active;
  float duration;
  float elapsed;
  uint8_t from[4];  // R, G, B, A
  uint8_t to[4];
};

struct MoveTween {
  uint8_t active;
  float duration;
  float elapsed;
  float fromX, fromY;
  float toX, toY;
};

struct FloatTween {
  uint8_t active;
  float duration;
  float elapsed;
  float from;
  float to;
};

struct ScaleXYTween {
  uint8_t active;
  float duration;
  float elapsed;
  float fromX, toX;
  float fromY, toY;
};

struct SpriteRecord {
  uint8_t used;
  uint8_t visible;
  uint8_t updateWhenHidden;  // 1: tweens run while hidden
  uint8_t pass;              // SpritePass
  float depth;               // larger is farther
  int32_t set;               // set record index; kFreeSetSlot when the slot was free
  int32_t frame;
  float rotation;
  float x, y;
  float scale;
  float scaleX, scaleY;
  float crop[4];  // u start, v start, u end, v end, fractions of the frame
  int32_t anchor;
  uint8_t color[4];  // R, G, B, A
  ColorTween colorTween;
  MoveTween moveTween;
  FloatTween rotationTween;
  FloatTween scaleTween;
  ScaleXYTween scaleXYTween;
  uint8_t uOrientation;  // 0 mirrors horizontally
  uint8_t vOrientation;  // 0 mirrors vertically
  uint8_t colorLoop;
  uint8_t colorPingPong;
  uint8_t blink;
  float blinkPeriod;
  float blinkTimer;
};

static_assert(std::is_trivially_copyable_v<SpriteRecord>, "records are copied whole");

// A record as CreateSprite fills it.
SpriteRecord MakeSpriteRecord(int32_t set, int32_t frame, int32_t anchor, float x, float y, float depth);

}  // namespace ui
