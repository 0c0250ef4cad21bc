// Skinned characters, their animation state and morphing survive a file in
// both byte orders: every stored field reads back alike.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igMorphBase.h"
#include "engine/sg/igMorphInstance.h"
#include "engine/sg/igMorphInstance2.h"
#include "engine/sg/igMorphSequence.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// The caller owns the reference that comes back and must release it, hand it to a field or pass it
// to adopt.
template <class T>
T* make(const char* name) {
  return createByName<T>(name);
}

// Appends the object to the list and drops the maker's reference.
void adopt(Core::igObjectList* list, Core::igObject* object) {
  // The list takes its reference before the maker's is dropped; the other way round the object
  // would be destroyed before it was added.
  list->append(object);
  object->release();
}

// Builds a named character with its own skin, an attached skin, a bone-driven prop and one segment
// override. Like the other makers here, it returns an object with one reference, which the test
// releases. A field given a value other than its default is what makes a loss in the file visible.
Core::igObject* makeAppearance() {
  auto* appearance = make<igAppearance>("igAppearance");
  appearance->setName("hero");
  auto* skin = make<igSkin>("igSkin");
  skin->setName("body");
  // Graphs without parent links: a deep comparison of linked nodes would
  // walk from child to parent and back.
  auto* joint = make<igJoint>("igJoint");
  joint->_inverseOriginalTransform.m[5] = 2.0f;
  joint->_blendingMatrix = make<Utils::igMatrixObject>("igMatrixObject");
  joint->_blendingMatrix->_m.m[0] = 3.0f;
  // Assigned without adding a reference and without a release: the maker's reference becomes the
  // skin's. The same holds for the other plain assignments of new objects to fields in these
  // makers.
  skin->_skinnedGraph = joint;
  auto* blend = make<igBlendMatrixSelect>("igBlendMatrixSelect");
  const int indices[] = {4, 7};
  // Appends two values of four bytes each, the size of an int here; the weights further down use
  // the same call with floats.
  blend->_blendMatrixIndices->appendArraySized(2, indices, 4);
  blend->_skeletonTransform.m[13] = 1.5f;
  auto* attached = make<igSkin>("igSkin");
  attached->_skinnedGraph = blend;
  appearance->_skin = skin;
  adopt(appearance->_attachedSkins, attached);
  auto* prop = make<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  prop->_matrixIndex = 3;
  appearance->attachGraph(prop);
  // The appearance took its own reference when the graph was attached, so the maker's is dropped
  // as adopt does for lists.
  prop->release();
  auto* segment = make<Core::igStringObj>("igStringObj");
  segment->set("head");
  // The name and the graph of an override live in two separate lists, so each gets one entry to
  // keep them the same length.
  adopt(appearance->_segmentOverrideNameList, segment);
  adopt(appearance->_segmentOverrideGraphList, make<igNode>("igNode"));
  return appearance;
}

Core::igObject* makeCombiner() {
  auto* combiner = make<igAnimationCombiner>("igAnimationCombiner");
  auto* skeleton = make<igSkeleton>("igSkeleton");
  auto* bone = make<igSkeletonBoneInfo>("igSkeletonBoneInfo");
  bone->setName("root");
  // An index of -1 marks a bone without a parent, and as a negative number it also tests that the
  // sign survives a change of byte order.
  bone->_parentIdx = -1;
  bone->_flags = 6;
  adopt(skeleton->_boneInfoList, bone);
  // The block is raw memory sized by hand, one entry for the one bone, and is filled through the
  // pointer that comes back. The two matrix blocks below are sized in the same way.
  allocateBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", 1)[0] = Math::igVec3f(1.0f, 2.0f, 3.0f);
  combiner->_skeleton = skeleton;
  auto* state = make<igAnimationState>("igAnimationState");
  state->_combineMode = igAnimationState::kBlend;
  state->_transitionMode = igAnimationState::kEaseInReplaceAll;
  state->_status = igAnimationState::kAwaitingTransitionPoint;
  state->_timeScale = 2.0f;
  // Larger than 4294967295, the highest unsigned 32-bit value, so a time cut to 32 bits on writing
  // or reading would not compare alike.
  state->_localTime = 5000000000;
  state->_manualCycleMatch = true;
  auto* infos = make<igAnimationCombinerBoneInfoList>("igAnimationCombinerBoneInfoList");
  auto* info = make<igAnimationCombinerBoneInfo>("igAnimationCombinerBoneInfo");
  info->_animationState = state;
  // The state has two holders. This reference belongs to the bone info, and the combiner's state
  // list takes its own when the state is adopted later.
  state->addRef();
  info->_priority = 9;
  info->_animationDrivenChannels = 3;
  info->_constantQuaternion = Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f);
  adopt(infos, info);
  adopt(combiner->_boneInfoListList, infos);
  adopt(combiner->_animationStateList, state);
  allocateBlock<Math::igMatrix44f>(combiner, "_animationCacheMatrixArray", 1)[0] = Math::kIGIdentityMatrix;
  allocateBlock<Math::igMatrix44f>(combiner, "_boneMatrixArray", 1)[0] = Math::kIGIdentityMatrix;
  combiner->_cacheTime = -7;
  combiner->_cleanStatesTimeThreshold = 5;
  return combiner;
}

Core::igObject* makeTransition() {
  auto* definition = make<igAnimationTransitionDefinition>("igAnimationTransitionDefinition");
  auto* params = make<igAnimationTransitionParams>("igAnimationTransitionParams");
  params->_startRatio = 0.25f;
  params->_endRatio = 1.0f;
  params->_duration = 300000000;
  auto* point = make<igAnimationTransitionPoint>("igAnimationTransitionPoint");
  point->_transitionTime = 40;
  point->_transitionParams = params;
  // The parameters are shared: the added reference is the transition point's, and the maker's own
  // goes to the definition two lines below.
  params->addRef();
  adopt(definition->_transitionPointList, point);
  definition->_params = params;
  return definition;
}

// The smallest graph of the set: an index, an enumeration and one transform whose first reference
// passes to the modifier.
Core::igObject* makeModifier() {
  auto* modifier = make<igAnimationModifier>("igAnimationModifier");
  modifier->_boneIndex = 4;
  modifier->_type = igAnimationModifier::kOverrideOrientation;
  modifier->_transform = make<igTransform>("igTransform");
  modifier->_transform->_m.m[12] = 8.0f;
  return modifier;
}

Core::igObject* makeMorphInstance() {
  auto* instance = make<igMorphInstance>("igMorphInstance");
  auto* base = make<igMorphBase>("igMorphBase");
  base->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2, 1);
  base->setStripLength(1, 4);
  base->_coefCount = 2;
  base->_vertCount = 6;
  instance->_base = base;
  instance->_coef = make<Core::igFloatList>("igFloatList");
  // Both weights are exact in binary, so they need no tolerance when compared. There are two of
  // them to match the base's coefficient count.
  const float weights[] = {0.5f, 0.25f};
  instance->_coef->appendArraySized(2, weights, 4);
  auto* sequence = make<igMorphSequence>("igMorphSequence");
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_BOUNCE;
  sequence->_coefCount = 1;
  // The counts agree with the data that follows: one coefficient for the single track, and two
  // keys for the track's two values.
  sequence->_keyCount = 2;
  sequence->_startTime = 0.5f;
  sequence->_keyFrameTimeOffset = 11;
  auto* track = make<igMorphSequenceData>("igMorphSequenceData");
  track->_keyCount = 2;
  track->_dataList->appendArraySized(2, weights, 4);
  adopt(sequence->_coefList, track);
  instance->_morphSeq = sequence;
  return instance;
}

Core::igObject* makeMorphInfo() {
  auto* info = make<igMorphInstance2Info>("igMorphInstance2Info");
  info->setName("morphs");
  auto* instance = make<igMorphInstance2>("igMorphInstance2");
  // The count comes first because the next call writes index 1, which exists only once there are
  // two coefficients.
  instance->setCoefficientCount(2);
  instance->setCoefficient(1, 0.75f);
  instance->_normalizeNormalsState = true;
  auto* sequence = make<igMorphSequence>("igMorphSequence");
  instance->setMorphSequence(sequence, false);
  info->addMorphSequence("blink", sequence);
  // Released only after both the instance and the info have been given the sequence; the maker's
  // reference keeps it alive until then.
  sequence->release();
  adopt(info->_morphInstance2List, instance);
  return info;
}

TEST(igSkeletalFilesTest, CharactersAnimationStateAndMorphsReadBackAlikeInBothByteOrders) {
  startSgCore();
  // Pairs a label for failure messages with a maker. A new kind of object is covered by adding a
  // row, provided its graph has no links from child to parent.
  const struct {
    const char* what;
    std::function<Core::igObject*()> make;
  } kCases[] = {
      {"appearance with skins, joints and bone graphs", makeAppearance},
      {"combiner with skeleton, states and bone infos", makeCombiner},
      {"transition definition", makeTransition},
      {"bone modifier", makeModifier},
      {"old morph instance with base and sequence", makeMorphInstance},
      {"morph info with instances and sequences", makeMorphInfo},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Core::igObject* original = c.make();
    ASSERT_NE(original, nullptr);
    // One original goes through both byte orders, so writing must not change it, or the second
    // comparison would be made against altered data.
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(swap ? "swapped" : "native");
      igSgRoundTrip trip(original, swap);
      ASSERT_GT(trip.written, 0);
      ASSERT_GT(trip.read, 0);
      // The graph holds many objects, so the root is picked out of those read by the original's
      // class.
      Core::igObject* read = trip.find(original->getMeta());
      ASSERT_NE(read, nullptr);
      // Follows references into the graph, so a difference deep inside, such as one key of a morph
      // track, fails the root's comparison.
      EXPECT_TRUE(read->isAlikeDeep(original));
    }
    // Comes after both round trips are gone, since each compares against the original while it is
    // alive.
    original->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
