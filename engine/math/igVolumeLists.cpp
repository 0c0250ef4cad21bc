/*
 * Registers the igVolumeList and igRayList classes with the meta-object system, where each names
 * its element class twice: in a null-terminated dependency array that holds the element's
 * registerClass, and in getElementMeta, which answers that class's meta object.
 */
#include "engine/math/igVolumeLists.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igRay.h"
#include "engine/math/igVolume.h"

namespace Gap::Math {

namespace {
const Core::igClassFunction kVolumeListDependencies[] = {&igVolume::registerClass, nullptr};
const Core::igClassFunction kRayListDependencies[] = {&igRay::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVolumeList, Core::igObjectList, .dependencies = kVolumeListDependencies,
               .libraryGuard = &igRegisterMathModule)
Core::igMetaObject* igVolumeList::getElementMeta() { return igVolume::_Meta; }

IG_DEFINE_META(igRayList, Core::igObjectList, .dependencies = kRayListDependencies,
               .libraryGuard = &igRegisterMathModule)
Core::igMetaObject* igRayList::getElementMeta() { return igRay::_Meta; }

}  // namespace Gap::Math
