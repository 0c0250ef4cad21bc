/*
 * Splits both matrices into rotation and translation, blends each part and builds `out` from the
 * two.
 */
#include "game/ui/InterpolateMatrix.h"

#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec3f.h"

namespace ui {

using Gap::Math::igMatrix44f;
using Gap::Math::igQuaternionf;
using Gap::Math::igVec3f;

void InterpolateMatrix(igMatrix44f& out, const igMatrix44f& a, const igMatrix44f& b, float t) {
  igQuaternionf qa{}, qb{}, q{};
  igQuaternionf::setFromMatrix(qa, a);
  igQuaternionf::setFromMatrix(qb, b);
  igVec3f pa, pb, p;
  igMatrix44f::getTranslation(a, pa);
  igMatrix44f::getTranslation(b, pb);
  igQuaternionf::nlerp(q, qa, qb, t);
  igVec3f::lerp(p, pa, pb, t);
  // All that is needed from `a` and `b` is in locals by now, so `out` can overwrite either.
  igMatrix44f::makeQuaternionRotation(out, q);
  igMatrix44f::setTranslation(out, p);
}

}  // namespace ui
