/*
 * Transforms a four-float value as a direction, passing w through even when dst is src.
 */
#include "engine/math/igVec4f.h"

#include "engine/math/igMathInternal.h"

namespace Gap::Math {

void igVec4f::transformVector(igVec4f& dst, const igVec4f& src, const igMatrix44f& m) {
  const igVec3f v = internal::transformVector(m, {src.x, src.y, src.z});
  dst = {v.x, v.y, v.z, src.w};
}

}  // namespace Gap::Math
