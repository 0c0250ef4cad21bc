// The angle between two directions, as the camera controls of edit mode
// and the singers' eye control measure it.
#pragma once

#include "engine/math/igVec3f.h"

namespace stage {

// The arc cosine of the dot product of u and v over the product of their
// lengths, the quotient held within [-1, 1]; radians. 0 when either has no
// length (there is no angle to measure, and 0 never turns anything).
float AngleBetween(const Gap::Math::igVec3f& u, const Gap::Math::igVec3f& v);

}  // namespace stage
