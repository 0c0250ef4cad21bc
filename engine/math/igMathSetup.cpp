#include "engine/math/igMathSetup.h"

#include <span>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathSettings.h"

namespace Gap::Math {

namespace {

// The registry's predefined section "MATH".
constexpr int kMathSection = 5;

Core::igMetaEnum* enumeration(Core::igMetaEnum*& kept, const char* name, std::span<const Core::igMetaEnumRow> rows) {
  if (!kept) kept = Core::igMetaEnum::create(name, rows);
  return kept;
}

}  // namespace

void igMathRegisterSettings() {
  Core::igCoreState::getInstance()->_registry->getFloatValue(kMathSection, "quaternionSlerpThreshold",
                                                             quaternionSlerpThreshold, quaternionSlerpThreshold, false);
}

Core::igMetaEnum* getMetaEnum_IG_MATH_SPATIAL_REGION() {
  static Core::igMetaEnum* kept = nullptr;
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YP_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YP_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YN_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YN_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YP_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YP_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YN_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YN_ZN),
  };
  return enumeration(kept, "IG_MATH_SPATIAL_REGION", rows);
}

Core::igMetaEnum* getMetaEnum_IG_MATH_INTERPOLATION() {
  static Core::igMetaEnum* kept = nullptr;
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MATH_INTERPOLATION_NONE),
      IG_ENUMERATOR(IG_MATH_INTERPOLATION_LINEAR),
      IG_ENUMERATOR(IG_MATH_INTERPOLATION_BEZIER),
      IG_ENUMERATOR(IG_MATH_INTERPOLATION_SLERP),
  };
  return enumeration(kept, "IG_MATH_INTERPOLATION", rows);
}

}  // namespace Gap::Math
