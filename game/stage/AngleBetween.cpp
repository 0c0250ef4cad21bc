/*
 * Gets the angle between two vectors from their dot product and lengths.
 */
#include "game/stage/AngleBetween.h"

#include <cmath>

namespace stage {

float AngleBetween(const Gap::Math::igVec3f& u, const Gap::Math::igVec3f& v) {
  const float lengths = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z) * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Written as a negated test so that a NaN length also gives 0.
  if (!(lengths > 0.0f)) return 0.0f;
  float c = (u.x * v.x + u.y * v.y + u.z * v.z) / lengths;
  c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
  return std::acos(c);
}

}  // namespace stage
