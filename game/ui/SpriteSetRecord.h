// A loaded sprite set: one texture cut into numbered frames by its text
// description. The records live in a fixed array of the sprite manager and
// are named through per-group set-slot maps.
#pragma once

#include <cstdint>

#include "engine/attrs/igTextureAttr.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igImage.h"

namespace ui {

inline constexpr int kMaxSpriteFrames = 64;
inline constexpr int kSpriteSetNameBytes = 64;
// "sprite/" plus the texture name plus the terminator fit the name field.
inline constexpr int kMaxTextureNameLength = 56;

// A frame rectangle in texture pixels; (x, y) is the top-left corner.
struct SpriteFrame {
  int16_t x;
  int16_t y;
  int16_t w;
  int16_t h;
};

struct SpriteSetRecord {
  char name[kSpriteSetNameBytes];  // "sprite/<texture name>", zero-filled
  uint8_t inUse;
  uint8_t frameCount;  // valid frames, at most kMaxSpriteFrames
  SpriteFrame frames[kMaxSpriteFrames];
  int16_t textureWidth;
  int16_t textureHeight;
  Gap::Core::igSmartPointer<Gap::Attrs::igTextureAttr> textureAttr;
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
};

}  // namespace ui
