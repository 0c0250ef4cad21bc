/*
 * Turns a sprite record and its set's frame into the values to draw it with.
 * ComputeSpriteDrawValues checks the set and the frame number before it writes anything, so `out`
 * is untouched when the answer is false.
 */
#include "game/ui/SpriteDrawValues.h"

#include <utility>

namespace ui {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Keeps the v coordinates off the texel edge.
constexpr float kVNudge = 0.00001f;

}  // namespace

uint32_t PackSpriteColor(const uint8_t rgba[4]) {
  return static_cast<uint32_t>(rgba[0]) | static_cast<uint32_t>(rgba[1]) << 8 | static_cast<uint32_t>(rgba[2]) << 16 |
         static_cast<uint32_t>(rgba[3]) << 24;
}

bool ComputeSpriteDrawValues(const SpriteRecord& record, const SpriteSetRecord& set, SpriteDrawValues& out) {
  // A set without a positive texture size has no texture coordinates.
  if (!set.inUse || record.frame < 0 || record.frame >= set.frameCount || set.textureWidth <= 0 ||
      set.textureHeight <= 0) {
    return false;
  }
  const SpriteFrame& frame = set.frames[record.frame];
  const float fx = frame.x, fy = frame.y, fw = frame.w, fh = frame.h;
  const float w = set.textureWidth, h = set.textureHeight;

  out.z = record.pass == kForegroundPass ? kForegroundZ : kBackgroundZ;
  out.hasPosition = true;
  // The result is the sprite's centre, with y growing downwards: a 32 x 16 frame anchored top-left
  // at (10, 20) gets (26, 28). Scale plays no part, so a scaled sprite grows about this centre,
  // not about its anchored corner.
  switch (record.anchor) {
    case kAnchorCentre:
      out.x = record.x, out.y = record.y;
      break;
    case kAnchorTopLeft:
      out.x = record.x + fw / 2, out.y = record.y + fh / 2;
      break;
    case kAnchorTopRight:
      out.x = record.x - fw / 2, out.y = record.y + fh / 2;
      break;
    case kAnchorBottomLeft:
      out.x = record.x + fw / 2, out.y = record.y - fh / 2;
      break;
    case kAnchorBottomRight:
      out.x = record.x - fw / 2, out.y = record.y - fh / 2;
      break;
    default:
      out.hasPosition = false;
      break;
  }
  out.color = PackSpriteColor(record.color);

  // Crop fractions count within the frame: one at x 64, 32 wide, in a 128-wide texture spans u 0.5
  // to 0.75, and a crop start of 0.5 gives 0.625.
  const float uA = fx / w, uB = (fx + fw) / w, vA = fy / h, vB = (fy + fh) / h;
  out.u0 = uA + record.crop[0] * (uB - uA);
  out.u1 = uA + record.crop[2] * (uB - uA);
  // The texture's v axis runs upwards.
  out.v0 = 1.0f - (vA + record.crop[1] * (vB - vA) + kVNudge);
  out.v1 = 1.0f - (vA + record.crop[3] * (vB - vA) + kVNudge);
  // Swapping after the crop mirrors the same cropped piece instead of picking the opposite one.
  if (record.uOrientation == 0) std::swap(out.u0, out.u1);
  if (record.vOrientation == 0) std::swap(out.v0, out.v1);

  out.radians = record.rotation * kDegreesToRadians;
  out.halfWidth = fw * record.scaleX * record.scale / 2;
  out.halfHeight = fh * record.scaleY * record.scale / 2;
  return true;
}

}  // namespace ui
