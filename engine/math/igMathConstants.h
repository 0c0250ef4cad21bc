// Shared read-only values of the math library.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"

namespace Gap::Math {

inline constexpr igVec3f kIGZeroVector{0.0f, 0.0f, 0.0f};
inline constexpr igVec3f kIGXAxis{1.0f, 0.0f, 0.0f};
inline constexpr igVec3f kIGYAxis{0.0f, 1.0f, 0.0f};
inline constexpr igVec3f kIGZAxis{0.0f, 0.0f, 1.0f};
inline constexpr igVec4f kIGHomogeneousRow{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr igMatrix44f kIGIdentityMatrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// Every colour packed into a colour word is limited to these.
inline constexpr igVec4f kIGColorMin{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr igVec4f kIGColorMax{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace Gap::Math
