// The math library's setting and its reflected enumerations.
#pragma once

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Math {

// Reads "quaternionSlerpThreshold" of the core registry's section MATH into
// quaternionSlerpThreshold; a missing or unparsable value leaves it as it is
// and adds nothing to the registry.
void igMathRegisterSettings();

// The enumerations, built on first request and kept for the run (a failed
// build is tried again on the next request).
Core::igMetaEnum* getMetaEnum_IG_MATH_SPATIAL_REGION();
Core::igMetaEnum* getMetaEnum_IG_MATH_INTERPOLATION();

}  // namespace Gap::Math
