// The turn that points a bone at a point: the singer's head turn and the
// eyes' aim.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace stage {

// The look-at basis towards `point` seen from the frame `frame`: with d the
// point in that frame, normalised, x = (0, 1, 0) x d and y = d x x, both
// normalised, `out` is the identity with rows x, y and d, and `direction`
// (when given) is d. True when the basis truly looks at the point. False
// when there is no direction to turn to; `out` and `direction` then hold
// the basis with fallbacks: the point taken as it is when the frame cannot
// be inverted, d = (0, 0, 1) when the point sits at the frame's origin,
// x = (1, 0, 0) when it is straight above or below.
bool LookAtBasis(const Gap::Math::igMatrix44f& frame, const Gap::Math::igVec3f& point, Gap::Math::igMatrix44f& out,
                 Gap::Math::igVec3f* direction = nullptr);

}  // namespace stage
