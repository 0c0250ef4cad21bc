// Pieces the hub's and the title's scenes share: placed matrices and
// transforms that move through keyed matrices.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {
class igGroup;
class igTransform;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

// Turned `yawDegrees` about y, scaled uniformly by `scale`, then moved to
// `at`.
Math::igMatrix44f placedMatrix(const Math::igVec3f& at, float yawDegrees = 0.0f, float scale = 1.0f);

// Placed at `eye` looking at `target` with y up: the inverse of the view
// the scene camera makes from them, the matrix a camera's transform holds.
Math::igMatrix44f lookingMatrix(const Math::igVec3f& eye, const Math::igVec3f& target);

// A key of a moving transform: its matrix at `time` (ns).
struct TransformKey {
  int64_t time;
  Math::igMatrix44f matrix;
};

// A transform whose translation, rotation and scale follow the keys over
// `duration` (repeating when `repeat`, else held at the end), appended to
// `parent`.
igTransform* makeKeyedTransform(const char* name, const std::vector<TransformKey>& keys, int64_t duration, bool repeat,
                                igGroup* parent);

}  // namespace Gap::Sg::discgen
