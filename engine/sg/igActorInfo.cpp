/*
 * Describes igActorInfo's fields to the meta-object system and defines the igActorInfoList class.
 */
#include "engine/sg/igActorInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

// The entries follow the order of the members in the header. The three lists are marked
// constructed; the single actor and database references are not.
IG_FIELDS(igActorInfo) = {
    IG_FIELD(igObjectRefMetaField, _actor),
    IG_FIELD(igObjectRefMetaField, _actorList).constructed(),
    IG_FIELD(igObjectRefMetaField, _animationDatabase),
    IG_FIELD(igObjectRefMetaField, _combinerList).constructed(),
    IG_FIELD(igObjectRefMetaField, _appearanceList).constructed(),
};
IG_DEFINE_META(igActorInfo, igInfo, .fields = &igActorInfo::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igActorInfoList, igObjectList, igActorInfo)

}  // namespace Gap::Sg
