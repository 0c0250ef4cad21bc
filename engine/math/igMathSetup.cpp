/*
 * Brings the math library's classes, settings and enumeration descriptions into the object system.
 * igRegisterMathModule is the guard that math classes name in their registration, so the first of
 * them to register triggers the module's own setup, including the settings. registerMathTypes
 * instead asks for a fixed table of classes, among them several Core lists. The enumeration
 * getters build their descriptions on first use and keep them for later calls.
 */
#include "engine/math/igMathSetup.h"

#include <span>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathSettings.h"
#include "engine/math/igPlane.h"
#include "engine/math/igRay.h"
#include "engine/math/igSphere.h"
#include "engine/math/igVectorBlending.h"
#include "engine/math/igVectorMorphing.h"
#include "engine/math/igVolume.h"

namespace Gap::Math {

namespace {

// The registry's predefined section "MATH".
constexpr int kMathSection = 5;

// The caller's static pointer is taken by reference, so the description created on the first call
// is stored there and later calls return the same object.
Core::igMetaEnum* enumeration(Core::igMetaEnum*& kept, const char* name, std::span<const Core::igMetaEnumRow> rows) {
  if (!kept) kept = Core::igMetaEnum::create(name, rows);
  return kept;
}

}  // namespace

void igRegisterMathModule() {
  static bool initialised = false;
  if (initialised) return;
  // Set before the registrations below, not after: a class that has this function as its guard
  // calls it again while registering, and the flag makes that inner call return at once instead of
  // recursing.
  initialised = true;
  igVectorBlending::registerClass();
  igVectorMorphing::registerClass();
  igMathRegisterSettings();
}

void registerMathTypes() {
  // igVolume stands ahead of the shapes in the table; keep a base class before the classes that
  // build on it.
  static constexpr Core::igMetaGetter kClasses[] = {
      &igVolume::getClassMeta,
      &igPlane::getClassMeta,
      &igAABox::getClassMeta,
      &igSphere::getClassMeta,
      &igRay::getClassMeta,
      &Core::igCharList::getClassMeta,
      &Core::igUnsignedCharList::getClassMeta,
      &Core::igShortList::getClassMeta,
      &Core::igUnsignedShortList::getClassMeta,
      &Core::igUnsignedIntList::getClassMeta,
      &Core::igFloatList::getClassMeta,
      &igVec2fList::getClassMeta,
      &igVec3fList::getClassMeta,
      &igVec4fList::getClassMeta,
      &igVec3ucList::getClassMeta,
      &igVec4ucList::getClassMeta,
      &igVec3fAlignedList::getClassMeta,
      &igVec4fAlignedList::getClassMeta,
  };
  // getClassMeta registers a class only when its registration is not complete.
  for (Core::igMetaGetter getClassMeta : kClasses) getClassMeta();
}

void igMathRegisterSettings() {
  // A class may register before the Core has its registry: no setting then.
  Core::igCoreState* core = Core::igCoreState::getInstance();
  // Returning here leaves the threshold at the value it already has, which is 0.08 from its
  // definition unless something has changed it.
  if (!core || !core->_registry) return;
  // The variable's present value is passed along as well, so the number 0.08 is written only at
  // its definition and need not be repeated here.
  core->_registry->getFloatValue(kMathSection, "quaternionSlerpThreshold", quaternionSlerpThreshold,
                                 quaternionSlerpThreshold, false);
}

Core::igMetaEnum* getMetaEnum_IG_MATH_SPATIAL_REGION() {
  static Core::igMetaEnum* kept = nullptr;
  // The names run through the signs with z changing fastest, then y, then x: P stands before N on
  // each axis, from XP_YP_ZP to XN_YN_ZN.
  static const Core::igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YP_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YP_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YN_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XP_YN_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YP_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YP_ZN),
      IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YN_ZP), IG_ENUMERATOR(IG_MATH_SPATIAL_REGION_XN_YN_ZN),
  };
  return enumeration(kept, "IG_MATH_SPATIAL_REGION", rows);
}

Core::igMetaEnum* getMetaEnum_IG_MATH_INTERPOLATION() {
  // Each getter has its own static pointer, so the two descriptions are created independently and
  // only when first asked for.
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
