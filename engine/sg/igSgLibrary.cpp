/*
 * Registers the scene-graph classes, together with the graphics, attribute and utility libraries
 * they are used with. igSgLibraryInit is the entry: it runs four registration functions in a fixed
 * order, each at most once, and igRegisterSgClasses is the one for the classes of this library.
 * Apart from that, a guard function, named by class definitions as their library guard, sets a
 * flag that igIsSgLibraryRegistered reads. The guard's flag and the once-flags of the entry are
 * separate: neither sets the other directly.
 */
#include "engine/sg/igSgLibrary.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/gfx/igGfxLibrary.h"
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
#include "engine/utils/igUtilsLibrary.h"

namespace Gap::Sg {

namespace {

// Changed only by igSgLibraryGuard and never set back to false. It starts with a constant value,
// so it is ready before any start-up code of other units runs, and a guard call made that early is
// not overwritten later.
bool registered = false;

}  // namespace

// Class definitions such as igRenderPackage's and igSegment's pass this function's address as
// `.libraryGuard`. Calling it repeatedly does no harm, as it only sets the flag to true again; it
// registers no class itself.
void igSgLibraryGuard() { registered = true; }

// Tells whether the guard has been called, not whether igSgLibraryInit has run through its list.
bool igIsSgLibraryRegistered() { return registered; }

// Has no once-flag of its own: igSgLibraryInit supplies it, so a direct call runs the whole list
// again. A new class needs its header above and a line here, at the place its unit and its order
// of definition give it. Since a unit's classes run backwards, a derived class can come before its
// base, as igStringKey does before igPropertyKey; the order must not be read as one of
// inheritance.
void igRegisterSgClasses() {
  // The catalogue: the console's environment-map shader first, then the
  // classes grouped by the unit that defines them, the units in ascending
  // ASCII order of their names, a unit's classes in the reverse of their
  // order of definition.
  igPSPEnvironmentMapShader::registerClass();
  // From here on the order rule holds. By its name the environment-map shader above would stand
  // between igOverrideAttrSet and igPlanarShadowProcessor, as its header does, because capital S
  // sorts before small l.
  igActorList::registerClass();
  igActor::registerClass();
  igActorInfoList::registerClass();
  igActorInfo::registerClass();
  igAnimationList::registerClass();
  igAnimation::registerClass();
  igAnimationBindingList::registerClass();
  igAnimationBinding::registerClass();
  igAnimationCombinerList::registerClass();
  igAnimationCombiner::registerClass();
  igAnimationCombinerBoneInfoPool::registerClass();
  igAnimationCombinerBoneInfoListList::registerClass();
  igAnimationCombinerBoneInfoList::registerClass();
  igAnimationCombinerBoneInfo::registerClass();
  igAnimationDatabaseList::registerClass();
  igAnimationDatabase::registerClass();
  igAnimationHierarchy::registerClass();
  igAnimationInfo::registerClass();
  igAnimationModifierList::registerClass();
  igAnimationModifier::registerClass();
  igAnimationStatePool::registerClass();
  igAnimationStateList::registerClass();
  igAnimationState::registerClass();
  igAnimationSystem::registerClass();
  igAnimationTokenList::registerClass();
  igAnimationToken::registerClass();
  igAnimationTrackList::registerClass();
  igAnimationTrack::registerClass();
  igAnimationTransitionDefinitionList::registerClass();
  igAnimationTransitionDefinition::registerClass();
  igAnimationTransitionPointList::registerClass();
  igAnimationTransitionPoint::registerClass();
  igAnimationTransitionParams::registerClass();
  igAppearanceList::registerClass();
  igAppearance::registerClass();
  // The pools from here to igLightStateAttrPool are placed by their unit, igAttrObjectPools, and
  // not by their own names, so they come before igAttrSet.
  igShaderParametersAttrPool::registerClass();
  igBlendMatricesAttrPool::registerClass();
  igTextureMatrixAttrPool::registerClass();
  igMatrixObjectPool::registerClass();
  igVertexBlendMatrixListAttrPool::registerClass();
  igVertexBlendMatrixAttrPool::registerClass();
  igProjectionMatrixAttrPool::registerClass();
  igTimeAttrPool::registerClass();
  igModelViewMatrixAttrPool::registerClass();
  igLightStateAttrPool::registerClass();
  igNonRefCountedAttrSetList::registerClass();
  igAttrSet::registerClass();
  igAttrStackList::registerClass();
  igAttrStack::registerClass();
  igNonRefCountedAttrStackManagerList::registerClass();
  igAttrStackManager::registerClass();
  igBillboard::registerClass();
  igBillboardProcessor::registerClass();
  igBlendMatrixSelect::registerClass();
  igBoundingBoxesMaker::registerClass();
  igBumpMapShader::registerClass();
  igCamera::registerClass();
  igCartoonShader::registerClass();
  igCartoonShaderProcessor::registerClass();
  igCommonTraversal::registerClass();
  igCompressedBezierAnimationSequenceQS::registerClass();
  igCompressedAnimationSequenceQS::registerClass();
  igCompressedTransformSequence1_5Data::registerClass();
  igDOFCamera::registerClass();
  igDOFShader::registerClass();
  igEnvironmentMapShader2List::registerClass();
  igEnvironmentMapShader2::registerClass();
  igFrustCullTraversal::registerClass();
  igGeometryList::registerClass();
  igGeometry::registerClass();
  igGraphPathList::registerClass();
  igGraphPath::registerClass();
  igGraphSetupHelper::registerClass();
  igGroup::registerClass();
  igIniShaderFactory::registerClass();
  igIniShaderManager::registerClass();
  igIntersectTraversal::registerClass();
  igInverseKinematicsAnimation::registerClass();
  igInverseKinematicsSource::registerClass();
  igIterateGraph::registerClass();
  igJoint::registerClass();
  igKeyflowAnimationSource::registerClass();
  igKeyflowAnimationState::registerClass();
  igKeyflowContextPool::registerClass();
  igKeyflowTransformSource::registerClass();
  igLightSet::registerClass();
  igLightStateSet::registerClass();
  igLod::registerClass();
  igModelViewMatrixBoneSelectList::registerClass();
  igModelViewMatrixBoneSelect::registerClass();
  igModelViewTransform::registerClass();
  igMorphBase::registerClass();
  igMorphInstance::registerClass();
  igMorphInstance2Info::registerClass();
  igMorphInstance2List::registerClass();
  igMorphInstance2::registerClass();
  igMorphSequenceDataList::registerClass();
  igMorphSequenceData::registerClass();
  igMorphSequence::registerClass();
  igMorphSequenceSource::registerClass();
  igMultiTextureShader::registerClass();
  igNodeListPool::registerClass();
  igNodeListListPool::registerClass();
  igNonRefCountedNodeList::registerClass();
  igNodeListList::registerClass();
  igNodeList::registerClass();
  igNode::registerClass();
  igNodeRefResolver::registerClass();
  igOverrideAttrSet::registerClass();
  igPlanarShadowProcessor::registerClass();
  igPlanarShadowShader::registerClass();
  igProbe::registerClass();
  igProjectiveShadowShader::registerClass();
  igProjectiveTextureProcessor::registerClass();
  // The reverse rule at work: igProperty.h declares the key, string key, value, string value,
  // property and list in that order, and the lines here run from the list back to the key.
  igPropertyList::registerClass();
  igProperty::registerClass();
  igStringValue::registerClass();
  igPropertyValue::registerClass();
  igStringKey::registerClass();
  igPropertyKey::registerClass();
  // igRenderPackage.cpp defines the list, then the package, then the pool, so the pool comes first
  // here and the list last.
  igRenderPackagePool::registerClass();
  igRenderPackage::registerClass();
  igRenderPackageList::registerClass();
  igRenderToTextureProcessor::registerClass();
  igSceneInfo::registerClass();
  igSegment::registerClass();
  igShader::registerClass();
  // A digit sorts before a letter in ASCII ('2' is 50, 'D' is 68), which puts the igShader2 unit
  // after igShader and ahead of igShaderData.
  igInterpretedShader::registerClass();
  igSimpleShader::registerClass();
  igShader2::registerClass();
  igInterpretedShaderData::registerClass();
  igTransientShaderData::registerClass();
  igShaderData::registerClass();
  igShaderFactoryList::registerClass();
  igShaderFactory::registerClass();
  igReplaceChildShaderFunction::registerClass();
  igShaderFunction::registerClass();
  igShaderInfo::registerClass();
  igShaderParametersAttrSet::registerClass();
  igInterpretedShaderProcessor::registerClass();
  igShaderProcessor::registerClass();
  igSkeletonList::registerClass();
  igSkeleton::registerClass();
  igSkeletonBoneInfoList::registerClass();
  igSkeletonBoneInfo::registerClass();
  igSkinList::registerClass();
  igSkin::registerClass();
  igSorter::registerClass();
  igSpecialDoubleList::registerClass();
  igStaticGeometry::registerClass();
  igStaticGraph::registerClass();
  // These four recorders do not stand where their own names would sort. They sit between
  // igStaticGraph and igStoreTransform, while igTransformRecorder has its own place further down.
  igBlendModelViewTransformRecorder::registerClass();
  igBlendTransformRecorder::registerClass();
  igTextureTransformRecorder::registerClass();
  igModelViewTransformRecorder::registerClass();
  igStoreTransform::registerClass();
  igSwitch::registerClass();
  igTextureTransform::registerClass();
  igTextureTransformMovieProcessor::registerClass();
  igTimeSwitch::registerClass();
  igTimeTransform1_5::registerClass();
  igTimeTransform::registerClass();
  igToolInfoSplineHelper::registerClass();
  igToolInfo::registerClass();
  igTransformStack::registerClass();
  igNonRefCountedTransformList::registerClass();
  igTransformListList::registerClass();
  igTransformList::registerClass();
  igTransform::registerClass();
  igTransformRecorder::registerClass();
  igTransformSequence1_5::registerClass();
  igTransformSequence::registerClass();
  igTransformSource::registerClass();
  igTraversal::registerClass();
  igAttrStackManagerPopFunctionList::registerClass();
  igTraversalFunctionList::registerClass();
  igHashedUserInfo::registerClass();
  igSimpleUserInfo::registerClass();
  igUserInfo::registerClass();
  igVertexBlendTransform::registerClass();
}

// Each library registers behind a once-flag of its own.
void igSgLibraryInit() {
  // Static, so the flags last from call to call. With one for each library, a library already done
  // is passed over without holding back the others.
  static bool graphics = false;
  static bool attributes = false;
  static bool sceneGraph = false;
  static bool utilities = false;
  // Takes the flag by reference, so that the assignment reaches the static variable; with a copy,
  // each call of igSgLibraryInit would register everything again.
  const auto once = [](bool& done, void (*registerLibrary)()) {
    if (done) return;
    // Set before the registration runs, not after it. Should a registration function call
    // igSgLibraryInit again, the nested call passes over the library in progress instead of
    // recursing without end, and goes on to those not yet started.
    done = true;
    registerLibrary();
  };
  // Graphics and attributes come before the scene graph, whose classes hold attribute objects and
  // use graphics types, as igRenderToTextureProcessor does. A second call of igSgLibraryInit finds
  // all four flags set and does nothing.
  once(graphics, &Gfx::igRegisterGfxLibraries);
  once(attributes, &Attrs::igRegisterAttrsClasses);
  once(sceneGraph, &igRegisterSgClasses);
  once(utilities, &Utils::igRegisterUtilsClasses);
}

}  // namespace Gap::Sg
