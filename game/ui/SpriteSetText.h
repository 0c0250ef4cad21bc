// The sprite-set description: a text of CR LF terminated lines, parsed in
// place from the loaded bytes.
//
//   line 1: the texture name (at most 56 characters)
//   line 2: width, a space, one separator character, a space, height
//   line 3: the frame count (0 to 64)
//   then one line per frame: a label without spaces, x, y, w and h, each
//   separated by one space
//
// Numbers are decimal (leading white space and a sign allowed; reading stops
// at the first non-digit), each field at most 15 characters. Width and height
// are kept to 16 bits, frame values to 16 bits. Nothing after the last frame
// line is read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/ui/SpriteSetRecord.h"

namespace ui {

enum class SpriteSetTextResult : uint8_t {
  kOk,
  // A line the description needs runs to the end of the bytes without CR LF.
  kUnterminatedLine,
  kNameTooLong,
  kFieldTooLong,
  // The frame count is negative or above kMaxSpriteFrames.
  kBadFrameCount,
  // Line 2 has no space after the width, or a frame line lacks a field.
  kMissingField,
};

// What ParseSpriteSetText read: the texture name (terminated), the texture
// size and the frames.
struct SpriteSetDescription {
  char textureName[kMaxTextureNameLength + 1];
  int16_t textureWidth;
  int16_t textureHeight;
  uint8_t frameCount;
  SpriteFrame frames[kMaxSpriteFrames];
};

// Parses `size` bytes of description; reads no byte outside them. On any
// result but kOk `out` is unspecified.
SpriteSetTextResult ParseSpriteSetText(const uint8_t* bytes, size_t size, SpriteSetDescription& out);

// A short English explanation of a result, for load messages.
const char* DescribeSpriteSetTextResult(SpriteSetTextResult result);

}  // namespace ui
