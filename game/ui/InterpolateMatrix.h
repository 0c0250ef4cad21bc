// The blend of two rigid transforms: rotations by normalised quaternion
// interpolation, translations linearly.
#pragma once

#include "engine/math/igMatrix44f.h"

namespace ui {

// out = the rotation between a's and b's at fraction t with the translation
// between theirs; out may be a or b.
void InterpolateMatrix(Gap::Math::igMatrix44f& out, const Gap::Math::igMatrix44f& a, const Gap::Math::igMatrix44f& b,
                       float t);

}  // namespace ui
