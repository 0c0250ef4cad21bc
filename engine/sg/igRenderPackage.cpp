/*
 * Registers the render package, its list and its pool with the reflection system. The field table
 * keeps `_cachedStateAttrs` uncounted because it may point at the previous package's state list,
 * while the three constructed lists are made together with the package.
 */
#include "engine/sg/igRenderPackage.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_DEFINE_SG_OBJECT_LIST(igRenderPackageList, igNonRefCountedObjectList, igRenderPackage)

IG_FIELDS(igRenderPackage) = {
    IG_FIELD(igObjectRefMetaField, _stateAttrs).constructed(),
    IG_FIELD(igObjectRefMetaField, _cachedStateAttrs).uncounted(),
    IG_FIELD(igObjectRefMetaField, _geomAttrs).constructed(),
    IG_FIELD(igRawRefMetaField, _sortingCache),
    IG_FIELD(igFloatMetaField, _distance),
    IG_FIELD(igObjectRefMetaField, _theMass).constructed(),
};
IG_DEFINE_META(igRenderPackage, igObject, .fields = &igRenderPackage::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_POOL(igRenderPackagePool, igRenderPackage)

}  // namespace Gap::Sg
