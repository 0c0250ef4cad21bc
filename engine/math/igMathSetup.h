// The math library's module initialisation, its setting, its registration
// list and its reflected enumerations.
#pragma once

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Math {

// Runs once, before the first math class completes its registration (every
// math class's registration calls it first): registers igVectorBlending and
// igVectorMorphing, which install the kernels, then reads the setting.
void igRegisterMathModule();

// Registers the classes other libraries and files need (the volumes, the
// Core's small-number lists and the math value lists); each only when its
// registration is not complete, so it may run any number of times.
void registerMathTypes();

// Reads "quaternionSlerpThreshold" of the core registry's section MATH into
// quaternionSlerpThreshold; a missing or unparsable value leaves it as it is
// and adds nothing to the registry; without a Core registry it does nothing.
void igMathRegisterSettings();

// The enumerations, built on first request and kept for the run (a failed
// build is tried again on the next request).
Core::igMetaEnum* getMetaEnum_IG_MATH_SPATIAL_REGION();
Core::igMetaEnum* getMetaEnum_IG_MATH_INTERPOLATION();

}  // namespace Gap::Math
