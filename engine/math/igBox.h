// A box of six planes: the intersection of their half-spaces. After make
// empty, planes 0 to 5 face +X, -X, +Y, -Y, +Z, -Z with offset
// -3.4028235e38 (no point is inside); transforms and extensions may turn
// them any way. A box is never reported empty. A missing plane (a null
// reference, as a file may hold) bounds nothing and is skipped.
#pragma once

#include "engine/math/igPlane.h"

namespace Gap::Math {

class igBox : public igVolume {
  IG_DECLARE_META(igBox)

 public:
  // Corner k is the common point of planes (0 or 1 by bit 2 of k), (2 or 3
  // by bit 1) and (4 or 5 by bit 0); a corner whose planes have no common
  // point, or miss one, is left as it is.
  static void getCorners(const igBox* box, igVec3f out[8]);

  static void installFunctions();
  static void installPairFunctions();
  // Registration guard: the math module, then igPlane.
  static void registerPlanesFirst();

  // Reflected field: six counted planes, created with the box in its pool.
  igPlane* _planes[6];
};

}  // namespace Gap::Math
