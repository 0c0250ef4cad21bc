// Pieces the hub's and the title's scenes share: a scene whose root group
// is named, placed matrices and transforms that move through keyed
// matrices.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {
class igGroup;
class igSceneInfo;
class igTransform;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

// A new scene info whose root group is named `name`, ending at `end`; the
// caller holds one reference to the scene, which holds the root.
igSceneInfo* makeSceneRoot(const char* name, int64_t end, igGroup*& root);

// Turned `yawDegrees` about y, scaled uniformly by `scale`, then moved to
// `at`.
Math::igMatrix44f placedMatrix(const Math::igVec3f& at, float yawDegrees = 0.0f, float scale = 1.0f);

// A key of a moving transform: its matrix at `time` (ns).
struct TransformKey {
  int64_t time;
  Math::igMatrix44f matrix;
};

// A transform whose translation, rotation and scale follow the keys over
// `duration` (repeating when `repeat`, else held at the end), appended to
// `parent`.
igTransform* makeKeyedTransform(const char* name, std::initializer_list<TransformKey> keys, int64_t duration,
                                bool repeat, igGroup* parent);

}  // namespace Gap::Sg::discgen
