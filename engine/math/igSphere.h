// A ball: the points within `_radius` of `_center`. Empty when the radius
// is negative (the default and made-empty radius is -1).
#pragma once

#include "engine/math/igVolume.h"

namespace Gap::Math {

class igSphere : public igVolume {
  IG_DECLARE_META(igSphere)

 public:
  static void installFunctions();
  static void installPairFunctions();

  // Reflected fields.
  igVec3f _center;
  float _radius;
};

}  // namespace Gap::Math
