/*
 * Registers the track class and its list. A track reflects a transform source next to a constant
 * rotation and translation, so both kinds of pose data are stored in the same object.
 */
#include "engine/sg/igAnimationTrack.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimationTrack) = {
    IG_FIELD(igObjectRefMetaField, _source),
    IG_FIELD(Math::igVec4fMetaField, _constantQuaternion),
    IG_FIELD(Math::igVec3fMetaField, _constantTranslation),
};
IG_DEFINE_META(igAnimationTrack, igNamedObject, .fields = &igAnimationTrack::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationTrackList, igObjectList, igAnimationTrack)

}  // namespace Gap::Sg
