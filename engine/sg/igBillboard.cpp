/*
 * Builds the world-space frame that turns a billboard towards the eye, and registers the billboard
 * node's fields. The node hands its mode, axis and origin to a stateless function that the shader
 * processor also calls, so a change to the math reaches both. That function picks an up axis by
 * mode first, then derives the other two axes from it and the eye direction.
 */
#include "engine/sg/igBillboard.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igBillboardProcessor.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

float frameDot(const Math::igVec3f& a, const Math::igVec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero.
Math::igVec3f frameNormal(const Math::igVec3f& v) {
  const float length = std::sqrt(frameDot(v, v));
  if (length <= 0.0f) return v;
  return {v.x / length, v.y / length, v.z / length};
}

Math::igVec3f frameCross(const Math::igVec3f& a, const Math::igVec3f& b) {
  Math::igVec3f out;
  Math::igVec3f::cross(out, a, b);
  return out;
}

// Expects unit vectors. Opposite directions count as parallel too, and the tolerance is an angle
// of roughly 0.08 degrees.
bool frameParallel(const Math::igVec3f& a, const Math::igVec3f& b) {
  return std::fabs(std::fabs(frameDot(a, b)) - 1.0f) < 1e-6f;
}

}  // namespace

void igComputeBillboardMatrix(Math::igMatrix44f& out, int mode, const Math::igVec3f& axis, const Math::igVec3f& origin,
                              const Math::igMatrix44f& model, const Math::igMatrix44f* eye) {
  const Math::igVec3f worldUp(0.0f, 1.0f, 0.0f);
  Math::igVec3f position;
  Math::igVec3f::transformPoint(position, origin, model);
  Math::igVec3f eyePosition(0.0f, 0.0f, 0.0f);
  if (eye) Math::igMatrix44f::getTranslation(*eye, eyePosition);
  const Math::igVec3f toEye(eyePosition.x - position.x, eyePosition.y - position.y, eyePosition.z - position.z);

  Math::igVec3f up = worldUp;
  if (mode == ABOUT_AXIS) {
    Math::igVec3f::transformVector(up, axis, model);
  } else if (mode == ABOUT_POINT_WORLD_UP) {
    // Keeps the part of the world up perpendicular to toEye, scaled by the squared distance. For
    // toEye (0, 3, 4) it gives (0, 16, -12), so y becomes (0, 0.8, -0.6) and z is exactly the eye
    // direction.
    up = frameCross(toEye, frameCross(worldUp, toEye));
  } else if (mode == ABOUT_POINT_EYE_UP && eye) {
    Math::igVec3f eyeUp;
    Math::igVec3f::transformVector(eyeUp, worldUp, *eye);
    up = frameNormal(frameCross(toEye, frameNormal(frameCross(eyeUp, toEye))));
  }

  const Math::igVec3f y = frameNormal(up);
  const Math::igVec3f d = frameNormal(toEye);
  Math::igVec3f x, z;
  if (!frameParallel(y, d)) {
    x = frameNormal(frameCross(y, d));
    // Crossing with up instead of reusing d keeps the rows perpendicular. With up (0, 1, 0) and
    // toEye (0, 3, 4), z is (0, 0, 1): the billboard turns about up but does not tilt.
    z = frameNormal(frameCross(x, up));
  } else {
    x = Math::igVec3f(1.0f, 0.0f, 0.0f);
    if (!frameParallel(y, x)) {
      z = frameNormal(frameCross(x, y));
      x = frameNormal(frameCross(y, z));
    } else {
      // Here y lies along the x axis, so z is the seed instead: y (1, 0, 0) gives x (0, -1, 0) and
      // z (0, 0, 1).
      z = Math::igVec3f(0.0f, 0.0f, 1.0f);
      x = frameNormal(frameCross(y, z));
      z = frameNormal(frameCross(x, y));
    }
  }
  const Math::igVec3f rows[] = {x, y, z, position};
  for (int r = 0; r < 4; ++r) {
    out(r, 0) = rows[r].x;
    out(r, 1) = rows[r].y;
    out(r, 2) = rows[r].z;
    out(r, 3) = 0.0f;
  }
  // Must follow the loop, which clears the whole last column.
  out(3, 3) = 1.0f;
}

IG_FIELDS(igBillboard) = {
    IG_FIELD(igIntMetaField, _mode),
    IG_FIELD(Math::igVec3fMetaField, _axis).finish(&igZAxisDefault),
    IG_FIELD(Math::igVec3fMetaField, _origin),
};
IG_DEFINE_META(igBillboard, igGroup, .fields = &igBillboard::_fields, .libraryGuard = &igSgLibraryGuard)

bool igBillboard::canApplyTransform() { return false; }

void igBillboard::computeMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& model,
                                const Math::igMatrix44f* eye) const {
  igComputeBillboardMatrix(out, _mode, _axis, _origin, model, eye);
}

}  // namespace Gap::Sg
