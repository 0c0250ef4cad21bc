// The turn that points a bone at a point, for the singer's head turn.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace stage {

// The look-at basis towards `point` seen from the frame `frame`: with d the
// point in that frame, normalised, x = (0, 1, 0) x d and y = d x x, both
// normalised, the identity with rows x, y and d. False, `out` unchanged,
// when the frame cannot be inverted, the point sits at the frame's origin
// or straight above or below it (no direction to turn to).
bool LookAtBasis(const Gap::Math::igMatrix44f& frame, const Gap::Math::igVec3f& point, Gap::Math::igMatrix44f& out);

}  // namespace stage
