/*
 * Holds the blending threshold that igMathRegisterSettings passes to the registry.
 */
#include "engine/math/igMathSettings.h"

namespace Gap::Math {

float quaternionSlerpThreshold = 0.08f;

}  // namespace Gap::Math
