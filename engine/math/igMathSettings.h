// The math library's tunable setting.
#pragma once

namespace Gap::Math {

// igQuaternionf::slerp blends linearly when 1 - |cos| of the two
// orientations is at most this; 0.08 until the settings are read.
extern float quaternionSlerpThreshold;

}  // namespace Gap::Math
