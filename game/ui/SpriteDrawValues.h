// What one listed sprite writes into its engine sprite array: the centre
// position, colour, texture corners, rotation and half extents, derived from
// its record and the frame of its set.
#pragma once

#include <cstdint>

#include "game/ui/SpriteRecord.h"
#include "game/ui/SpriteSetRecord.h"

namespace ui {

// The z of a sprite of each pass: foreground just in front, background at
// the back of the sprite projection.
inline constexpr float kForegroundZ = -0.01f;
inline constexpr float kBackgroundZ = -99.99f;

struct SpriteDrawValues {
  bool hasPosition;  // false for an unknown anchor: the array keeps its position
  float x, y, z;
  uint32_t color;  // A in the top byte, then B, G, R in the low byte
  float u0, v0;    // corner 0
  float u1, v1;    // corner 1
  float radians;
  float halfWidth, halfHeight;
};

// Answers false when the record shows no frame: its set is not a loaded set
// or has no positive texture size, or its frame is outside the set.
bool ComputeSpriteDrawValues(const SpriteRecord& record, const SpriteSetRecord& set, SpriteDrawValues& out);

uint32_t PackSpriteColor(const uint8_t rgba[4]);

}  // namespace ui
