// The scene-graph library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBinding.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igIterateGraph.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igNodeRefResolver.h"
#include "engine/sg/igOverrideAttrSet.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igProperty.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igToolInfo.h"
#include "engine/sg/igTransformSource.h"
#include "engine/sg/igUserInfo.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Sg;

const igMetaGetter kSgClasses[] = {
    &igAnimation::getClassMeta,
    &igAnimationBinding::getClassMeta,
    &igAnimationBindingList::getClassMeta,
    &igAnimationCombiner::getClassMeta,
    &igAnimationCombinerBoneInfo::getClassMeta,
    &igAnimationCombinerBoneInfoList::getClassMeta,
    &igAnimationCombinerBoneInfoListList::getClassMeta,
    &igAnimationCombinerBoneInfoPool::getClassMeta,
    &igAnimationCombinerList::getClassMeta,
    &igAnimationState::getClassMeta,
    &igAnimationStateList::getClassMeta,
    &igAnimationStatePool::getClassMeta,
    &igAnimationSystem::getClassMeta,
    &igAnimationTrack::getClassMeta,
    &igAnimationTrackList::getClassMeta,
    &igAnimationTransitionDefinition::getClassMeta,
    &igAnimationTransitionDefinitionList::getClassMeta,
    &igAnimationTransitionParams::getClassMeta,
    &igAnimationTransitionPoint::getClassMeta,
    &igAnimationTransitionPointList::getClassMeta,
    &igAttrSet::getClassMeta,
    &igGeometry::getClassMeta,
    &igGeometryList::getClassMeta,
    &igGraphPath::getClassMeta,
    &igGraphPathList::getClassMeta,
    &igGroup::getClassMeta,
    &igHashedUserInfo::getClassMeta,
    &igIterateGraph::getClassMeta,
    &igMorphBase::getClassMeta,
    &igMorphSequence::getClassMeta,
    &igMorphSequenceData::getClassMeta,
    &igMorphSequenceDataList::getClassMeta,
    &igMorphSequenceSource::getClassMeta,
    &igNode::getClassMeta,
    &igNodeList::getClassMeta,
    &igNodeListList::getClassMeta,
    &igNodeListListPool::getClassMeta,
    &igNodeListPool::getClassMeta,
    &igNodeRefResolver::getClassMeta,
    &igNonRefCountedAttrSetList::getClassMeta,
    &igNonRefCountedNodeList::getClassMeta,
    &igOverrideAttrSet::getClassMeta,
    &igProbe::getClassMeta,
    &igProperty::getClassMeta,
    &igPropertyKey::getClassMeta,
    &igPropertyList::getClassMeta,
    &igPropertyValue::getClassMeta,
    &igSceneInfo::getClassMeta,
    &igShaderParametersAttrSet::getClassMeta,
    &igSimpleUserInfo::getClassMeta,
    &igSkeleton::getClassMeta,
    &igSkeletonBoneInfo::getClassMeta,
    &igSkeletonBoneInfoList::getClassMeta,
    &igSkeletonList::getClassMeta,
    &igStaticGeometry::getClassMeta,
    &igStaticGraph::getClassMeta,
    &igStringKey::getClassMeta,
    &igStringValue::getClassMeta,
    &igToolInfo::getClassMeta,
    &igToolInfoSplineHelper::getClassMeta,
    &igTransformSource::getClassMeta,
    &igUserInfo::getClassMeta,
};

}  // namespace

igLibraryClasses igSgLibraryClasses() { return {"sg", kSgClasses, static_cast<int>(std::size(kSgClasses))}; }

}  // namespace Gap::Core::testing
