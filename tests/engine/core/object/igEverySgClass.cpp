// The scene-graph library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/sg/igActor.h"
#include "engine/sg/igActorInfo.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBinding.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationHierarchy.h"
#include "engine/sg/igAnimationInfo.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igAnimationToken.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igBillboardProcessor.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igBoundingBoxesMaker.h"
#include "engine/sg/igBumpMapShader.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igCartoonShader.h"
#include "engine/sg/igCartoonShaderProcessor.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igCompressedTransformSequence1_5Data.h"
#include "engine/sg/igDOFCamera.h"
#include "engine/sg/igDOFShader.h"
#include "engine/sg/igEnvironmentMapShader2.h"
#include "engine/sg/igFrustCullTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGraphSetupHelper.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igIniShaderFactory.h"
#include "engine/sg/igIniShaderManager.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igInverseKinematicsSource.h"
#include "engine/sg/igIterateGraph.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igKeyflowContextPool.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igModelViewTransform.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphInstance.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igNodeRefResolver.h"
#include "engine/sg/igOverrideAttrSet.h"
#include "engine/sg/igPSPEnvironmentMapShader.h"
#include "engine/sg/igPlanarShadowProcessor.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igProjectiveShadowShader.h"
#include "engine/sg/igProjectiveTextureProcessor.h"
#include "engine/sg/igProperty.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igRenderToTextureProcessor.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSegment.h"
#include "engine/sg/igShader.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"
#include "engine/sg/igShaderFactory.h"
#include "engine/sg/igShaderFunction.h"
#include "engine/sg/igShaderInfo.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igShaderProcessor.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igSpecialDoubleList.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTextureTransform.h"
#include "engine/sg/igTextureTransformMovieProcessor.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igToolInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/sg/igTransformSource.h"
#include "engine/sg/igTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"
#include "engine/sg/igUserInfo.h"
#include "engine/sg/igVertexBlendTransform.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Sg;

// Entries are sorted by the plain character order of their lines, capitals before small letters
// and digits before the colons. So igPSPEnvironmentMapShader comes before igPlanarShadowProcessor,
// and igShader2 before igShader; keeping to this makes a missing or doubled line easy to spot. The
// lists, pools and helper classes need lines of their own, since naming igNode does not bring in
// igNodeList or igNodeListPool. The names are unqualified and found through the using directive,
// which treats them as if they stood in Gap; a class of the same name in Gap::Core would hide the
// scene-graph one and be listed in its place.
const igMetaGetter kSgClasses[] = {
    &igActor::getClassMeta,
    &igActorInfo::getClassMeta,
    &igActorInfoList::getClassMeta,
    &igActorList::getClassMeta,
    &igAnimation::getClassMeta,
    &igAnimationBinding::getClassMeta,
    &igAnimationBindingList::getClassMeta,
    &igAnimationCombiner::getClassMeta,
    &igAnimationCombinerBoneInfo::getClassMeta,
    &igAnimationCombinerBoneInfoList::getClassMeta,
    &igAnimationCombinerBoneInfoListList::getClassMeta,
    &igAnimationCombinerBoneInfoPool::getClassMeta,
    &igAnimationCombinerList::getClassMeta,
    &igAnimationDatabase::getClassMeta,
    &igAnimationDatabaseList::getClassMeta,
    &igAnimationHierarchy::getClassMeta,
    &igAnimationInfo::getClassMeta,
    &igAnimationList::getClassMeta,
    &igAnimationModifier::getClassMeta,
    &igAnimationModifierList::getClassMeta,
    &igAnimationState::getClassMeta,
    &igAnimationStateList::getClassMeta,
    &igAnimationStatePool::getClassMeta,
    &igAnimationSystem::getClassMeta,
    &igAnimationToken::getClassMeta,
    &igAnimationTokenList::getClassMeta,
    &igAnimationTrack::getClassMeta,
    &igAnimationTrackList::getClassMeta,
    &igAnimationTransitionDefinition::getClassMeta,
    &igAnimationTransitionDefinitionList::getClassMeta,
    &igAnimationTransitionParams::getClassMeta,
    &igAnimationTransitionPoint::getClassMeta,
    &igAnimationTransitionPointList::getClassMeta,
    &igAppearance::getClassMeta,
    &igAppearanceList::getClassMeta,
    &igAttrSet::getClassMeta,
    &igAttrStack::getClassMeta,
    &igAttrStackList::getClassMeta,
    &igAttrStackManager::getClassMeta,
    &igAttrStackManagerPopFunctionList::getClassMeta,
    &igBillboard::getClassMeta,
    &igBillboardProcessor::getClassMeta,
    &igBlendMatricesAttrPool::getClassMeta,
    &igBlendMatrixSelect::getClassMeta,
    &igBlendModelViewTransformRecorder::getClassMeta,
    &igBlendTransformRecorder::getClassMeta,
    &igBoundingBoxesMaker::getClassMeta,
    &igBumpMapShader::getClassMeta,
    &igCamera::getClassMeta,
    &igCartoonShader::getClassMeta,
    &igCartoonShaderProcessor::getClassMeta,
    &igCommonTraversal::getClassMeta,
    &igCompressedAnimationSequenceQS::getClassMeta,
    &igCompressedBezierAnimationSequenceQS::getClassMeta,
    &igCompressedTransformSequence1_5Data::getClassMeta,
    &igDOFCamera::getClassMeta,
    &igDOFShader::getClassMeta,
    &igEnvironmentMapShader2::getClassMeta,
    &igEnvironmentMapShader2List::getClassMeta,
    &igFrustCullTraversal::getClassMeta,
    &igGeometry::getClassMeta,
    &igGeometryList::getClassMeta,
    &igGraphPath::getClassMeta,
    &igGraphPathList::getClassMeta,
    &igGraphSetupHelper::getClassMeta,
    &igGroup::getClassMeta,
    &igHashedUserInfo::getClassMeta,
    &igIniShaderFactory::getClassMeta,
    &igIniShaderManager::getClassMeta,
    &igInterpretedShader::getClassMeta,
    &igInterpretedShaderData::getClassMeta,
    &igInterpretedShaderProcessor::getClassMeta,
    &igIntersectTraversal::getClassMeta,
    &igInverseKinematicsAnimation::getClassMeta,
    &igInverseKinematicsSource::getClassMeta,
    &igIterateGraph::getClassMeta,
    &igJoint::getClassMeta,
    &igKeyflowAnimationSource::getClassMeta,
    &igKeyflowAnimationState::getClassMeta,
    &igKeyflowContextPool::getClassMeta,
    &igKeyflowTransformSource::getClassMeta,
    &igLightSet::getClassMeta,
    &igLightStateAttrPool::getClassMeta,
    &igLightStateSet::getClassMeta,
    &igLod::getClassMeta,
    &igMatrixObjectPool::getClassMeta,
    &igModelViewMatrixAttrPool::getClassMeta,
    &igModelViewMatrixBoneSelect::getClassMeta,
    &igModelViewMatrixBoneSelectList::getClassMeta,
    &igModelViewTransform::getClassMeta,
    &igModelViewTransformRecorder::getClassMeta,
    &igMorphBase::getClassMeta,
    &igMorphInstance2::getClassMeta,
    &igMorphInstance2Info::getClassMeta,
    &igMorphInstance2List::getClassMeta,
    &igMorphInstance::getClassMeta,
    &igMorphSequence::getClassMeta,
    &igMorphSequenceData::getClassMeta,
    &igMorphSequenceDataList::getClassMeta,
    &igMorphSequenceSource::getClassMeta,
    &igMultiTextureShader::getClassMeta,
    &igNode::getClassMeta,
    &igNodeList::getClassMeta,
    &igNodeListList::getClassMeta,
    &igNodeListListPool::getClassMeta,
    &igNodeListPool::getClassMeta,
    &igNodeRefResolver::getClassMeta,
    &igNonRefCountedAttrSetList::getClassMeta,
    &igNonRefCountedAttrStackManagerList::getClassMeta,
    &igNonRefCountedNodeList::getClassMeta,
    &igNonRefCountedTransformList::getClassMeta,
    &igOverrideAttrSet::getClassMeta,
    &igPSPEnvironmentMapShader::getClassMeta,
    &igPlanarShadowProcessor::getClassMeta,
    &igPlanarShadowShader::getClassMeta,
    &igProbe::getClassMeta,
    &igProjectionMatrixAttrPool::getClassMeta,
    &igProjectiveShadowShader::getClassMeta,
    &igProjectiveTextureProcessor::getClassMeta,
    &igProperty::getClassMeta,
    &igPropertyKey::getClassMeta,
    &igPropertyList::getClassMeta,
    &igPropertyValue::getClassMeta,
    &igRenderPackage::getClassMeta,
    &igRenderPackageList::getClassMeta,
    &igRenderPackagePool::getClassMeta,
    &igRenderToTextureProcessor::getClassMeta,
    &igReplaceChildShaderFunction::getClassMeta,
    &igSceneInfo::getClassMeta,
    &igSegment::getClassMeta,
    &igShader2::getClassMeta,
    &igShader::getClassMeta,
    &igShaderData::getClassMeta,
    &igShaderFactory::getClassMeta,
    &igShaderFactoryList::getClassMeta,
    &igShaderFunction::getClassMeta,
    &igShaderInfo::getClassMeta,
    &igShaderParametersAttrPool::getClassMeta,
    &igShaderParametersAttrSet::getClassMeta,
    &igShaderProcessor::getClassMeta,
    &igSimpleShader::getClassMeta,
    &igSimpleUserInfo::getClassMeta,
    &igSkeleton::getClassMeta,
    &igSkeletonBoneInfo::getClassMeta,
    &igSkeletonBoneInfoList::getClassMeta,
    &igSkeletonList::getClassMeta,
    &igSkin::getClassMeta,
    &igSkinList::getClassMeta,
    &igSorter::getClassMeta,
    &igSpecialDoubleList::getClassMeta,
    &igStaticGeometry::getClassMeta,
    &igStaticGraph::getClassMeta,
    &igStoreTransform::getClassMeta,
    &igStringKey::getClassMeta,
    &igStringValue::getClassMeta,
    &igSwitch::getClassMeta,
    &igTextureMatrixAttrPool::getClassMeta,
    &igTextureTransform::getClassMeta,
    &igTextureTransformMovieProcessor::getClassMeta,
    &igTextureTransformRecorder::getClassMeta,
    &igTimeAttrPool::getClassMeta,
    &igTimeSwitch::getClassMeta,
    &igTimeTransform1_5::getClassMeta,
    &igTimeTransform::getClassMeta,
    &igToolInfo::getClassMeta,
    &igToolInfoSplineHelper::getClassMeta,
    &igTransform::getClassMeta,
    &igTransformList::getClassMeta,
    &igTransformListList::getClassMeta,
    &igTransformRecorder::getClassMeta,
    &igTransformSequence1_5::getClassMeta,
    &igTransformSequence::getClassMeta,
    &igTransformSource::getClassMeta,
    &igTransformStack::getClassMeta,
    &igTransientShaderData::getClassMeta,
    &igTraversal::getClassMeta,
    &igTraversalFunctionList::getClassMeta,
    &igUserInfo::getClassMeta,
    &igVertexBlendMatrixAttrPool::getClassMeta,
    &igVertexBlendMatrixListAttrPool::getClassMeta,
    &igVertexBlendTransform::getClassMeta,
};

}  // namespace

// Pairs the table with the name "sg" and a count worked out from the array at compile time, so the
// two cannot drift apart when classes are added. That holds only while kSgClasses is a true array
// in this file: std::size does not accept a bare pointer, so moving the table behind one would
// stop this line from compiling. The call has no side effects and registers nothing; the getters
// run only when a caller goes through the entries, so it may be made before the Core starts and as
// often as needed, with the same result each time.
igLibraryClasses igSgLibraryClasses() { return {"sg", kSgClasses, static_cast<int>(std::size(kSgClasses))}; }

}  // namespace Gap::Core::testing
