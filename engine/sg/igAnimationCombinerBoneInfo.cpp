/*
 * Describes the per-bone record of the animation combiner to the reflection system: a field table
 * with its defaults feeds the class's meta, and list, list-of-lists and pool types are then
 * defined around that class.
 */
#include "engine/sg/igAnimationCombinerBoneInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

using namespace Core;

// Two defaults are not zero: `_lastKeyframe` starts at 1 and `_reflect` at -1, so code that fills
// a bone info by hand must not assume cleared memory.
IG_FIELDS(igAnimationCombinerBoneInfo) = {
    IG_FIELD(igObjectRefMetaField, _animationState).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(igObjectRefMetaField, _transformSource).reset(igMetaField::kResetFromDefaultBits),
    IG_FIELD(Math::igVec4fMetaField, _constantQuaternion),
    IG_FIELD(Math::igVec3fMetaField, _constantTranslation),
    IG_FIELD(igIntMetaField, _priority),
    IG_FIELD(igUnsignedCharMetaField, _animationDrivenChannels),
    IG_FIELD(igIntMetaField, _lastKeyframe).value(1).transient(),
    IG_FIELD(igIntMetaField, _reflect).value(-1),
    IG_FIELD(Math::igVec3fMetaField, _constantScale).transient(),
};
// The meta takes the field table by address, so a member missing from the table stays unknown to
// reflection.
IG_DEFINE_META(igAnimationCombinerBoneInfo, Core::igObject, .fields = &igAnimationCombinerBoneInfo::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationCombinerBoneInfoList, Core::igObjectList, igAnimationCombinerBoneInfo)
IG_DEFINE_SG_OBJECT_LIST(igAnimationCombinerBoneInfoListList, Core::igObjectList, igAnimationCombinerBoneInfoList)
IG_DEFINE_SG_OBJECT_POOL(igAnimationCombinerBoneInfoPool, igAnimationCombinerBoneInfo)

}  // namespace Gap::Sg
