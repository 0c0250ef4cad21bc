/*
 * Transforms vertex components in place, stepping through the buffer by a byte stride. Points go
 * through the matrix itself; directions need the separate matrix that igNormalMatrix derives from
 * it, which the caller passes to igTransformDirections.
 */
#include "engine/attrs/igGeometryTransform.h"

#include <cmath>

#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

using Math::igMatrix44f;
using Math::igVec3f;

void igNormalMatrix(igMatrix44f& normal, const igMatrix44f& matrix) {
  igMatrix44f inverse;
  // A nonzero result means the inversion failed; identity then leaves directions as they were.
  if (igMatrix44f::invert(inverse, matrix) != 0) {
    igMatrix44f::makeIdentity(normal);
    return;
  }
  igMatrix44f::transpose(normal, inverse);
}

void igTransformPoints(const igMatrix44f& matrix, void* data, unsigned int stride, unsigned int count) {
  auto* at = static_cast<char*>(data);
  if (stride == sizeof(igVec3f)) {
    // One run for packed positions.
    auto* points = reinterpret_cast<igVec3f*>(at);
    igMatrix44f::transformPointArray(matrix, points, points, static_cast<int>(count));
    return;
  }
  for (unsigned int i = 0; i < count; ++i, at += stride) {
    auto* point = reinterpret_cast<igVec3f*>(at);
    // Source and destination are the same memory, so the transform reads from a copy.
    const igVec3f source = *point;
    igMatrix44f::transformPoint(matrix, source, *point);
  }
}

void igTransformDirections(const igMatrix44f& normal, void* data, unsigned int stride, unsigned int count) {
  auto* at = static_cast<char*>(data);
  for (unsigned int i = 0; i < count; ++i, at += stride) {
    auto* direction = reinterpret_cast<igVec3f*>(at);
    const igVec3f source = *direction;
    igVec3f::transformVector(*direction, source, normal);
    const float length =
        std::sqrt(direction->x * direction->x + direction->y * direction->y + direction->z * direction->z);
    // Shorter results stay unscaled, which avoids dividing by zero; (0, 0, 2) has length 2 and
    // becomes (0, 0, 1).
    if (length > 5e-7f) direction->set(direction->x / length, direction->y / length, direction->z / length);
  }
}

}  // namespace Gap::Attrs
