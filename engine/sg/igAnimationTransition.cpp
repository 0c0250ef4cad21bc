/*
 * Registers the reflected records that describe how one clip may blend into another. A definition
 * refers to its base clip, a list of transition points and a params object; a point pairs a time
 * with a params reference of its own, so blend values can be held at either level.
 */
#include "engine/sg/igAnimationTransition.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimationTransitionParams) = {
    IG_FIELD(igFloatMetaField, _startRatio),
    IG_FIELD(igFloatMetaField, _endRatio),
    IG_FIELD(igLongMetaField, _duration),
    IG_FIELD(igLongMetaField, _targetStartTime),
};
IG_DEFINE_META(igAnimationTransitionParams, Core::igObject, .fields = &igAnimationTransitionParams::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_FIELDS(igAnimationTransitionPoint) = {
    IG_FIELD(igLongMetaField, _transitionTime),
    IG_FIELD(igObjectRefMetaField, _transitionParams),
};
IG_DEFINE_META(igAnimationTransitionPoint, Core::igObject, .fields = &igAnimationTransitionPoint::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationTransitionPointList, Core::igObjectList, igAnimationTransitionPoint)

IG_FIELDS(igAnimationTransitionDefinition) = {
    // Names the clip class once it is registered.
    IG_FIELD(igObjectRefMetaField, _baseAnimation).uncounted(),
    IG_FIELD(igObjectRefMetaField, _transitionPointList).constructed(),
    IG_FIELD(igObjectRefMetaField, _params),
};
// The base clip is an uncounted reference, so a definition does not keep its clip alive and must
// not be followed to it after the clip is gone.
IG_DEFINE_META(igAnimationTransitionDefinition, Core::igObject, .fields = &igAnimationTransitionDefinition::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationTransitionDefinitionList, Core::igObjectList, igAnimationTransitionDefinition)

}  // namespace Gap::Sg
