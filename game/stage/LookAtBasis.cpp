#include "game/stage/LookAtBasis.h"

#include <cmath>

namespace stage {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

namespace {

// v / |v|; false, v unchanged, for a vector too short to give a direction.
bool Normalise(igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 1e-6f)) return false;
  v.x /= length;
  v.y /= length;
  v.z /= length;
  return true;
}

void SetRow(igMatrix44f& m, int row, const igVec3f& v) {
  m.m[row * 4 + 0] = v.x;
  m.m[row * 4 + 1] = v.y;
  m.m[row * 4 + 2] = v.z;
}

}  // namespace

bool LookAtBasis(const igMatrix44f& frame, const igVec3f& point, igMatrix44f& out, igVec3f* direction) {
  igMatrix44f inverse;
  igMatrix44f::makeIdentity(inverse);
  bool found = igMatrix44f::invert(inverse, frame) == 0;  // else inverse stays the identity
  igVec3f d;
  igVec3f::transformPoint(d, point, inverse);
  if (!Normalise(d)) {
    d = igVec3f(0.0f, 0.0f, 1.0f);
    found = false;
  }
  igVec3f x;
  igVec3f::cross(x, igVec3f(0.0f, 1.0f, 0.0f), d);
  if (!Normalise(x)) {
    x = igVec3f(1.0f, 0.0f, 0.0f);
    found = false;
  }
  igVec3f y;
  igVec3f::cross(y, d, x);
  Normalise(y);  // d and x are unit and at right angles: y has length 1
  igMatrix44f::makeIdentity(out);
  SetRow(out, 0, x);
  SetRow(out, 1, y);
  SetRow(out, 2, d);
  if (direction) *direction = d;
  return found;
}

}  // namespace stage
