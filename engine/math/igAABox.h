// An axis-aligned box: the points with min <= p <= max on every axis.
// Empty when min > max on any axis; the default state (min +3.4028235e38,
// max -3.4028235e38 on every axis) is empty and grows by anything without a
// special case.
#pragma once

#include "engine/math/igVolume.h"

namespace Gap::Math {

class igAABox : public igVolume {
  IG_DECLARE_META(igAABox)

 public:
  // The corner in the direction of an octant: max on each axis unless the
  // region's bit for it (4 x, 2 y, 1 z) is set, then min. A region above 7
  // leaves `out` untouched.
  static void getCorner(const igAABox* box, int region, igVec3f& out);
  // Corner k takes max on x, y, z where bit 2, 1, 0 of k is set, else min
  // (corner 0 is min, corner 7 is max).
  static void getCorners(const igAABox* box, igVec3f out[8]);

  // Writes the class's cells; runs once the class has registered.
  static void installFunctions();
  static void installPairFunctions();

  // Reflected fields.
  igVec3f _min;
  igVec3f _max;
};

}  // namespace Gap::Math
