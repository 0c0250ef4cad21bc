/*
 * Registers igProbe's three reference fields: the ray and face-type lists are made with the probe,
 * while `_volume` is not and has to be supplied by its user.
 */
#include "engine/sg/igProbe.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igVolume.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igProbe) = {
    IG_FIELD(igObjectRefMetaField, _volume),
    IG_FIELD(igObjectRefMetaField, _rays).constructed(),
    IG_FIELD(igObjectRefMetaField, _intersectFaceType).constructed(),
};
IG_DEFINE_META(igProbe, igObject, .fields = &igProbe::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
