// The animation system that plays any number of animations at once and
// blends them per bone by priority into bone and blend matrices. States and
// bone infos come from two pools that all combiners share.
#pragma once

#include <cstdint>

#include "engine/core/object/igObjectList.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igAnimationSystem.h"

namespace Gap::Core {
class igIntList;
class igSemaphore;
}  // namespace Gap::Core

namespace Gap::Sg {

class igAnimation;
class igAnimationCombinerBoneInfoListList;
class igAnimationCombinerBoneInfoPool;
class igAnimationStateList;
class igAnimationStatePool;

class igAnimationCombiner : public igAnimationSystem {
  IG_DECLARE_META(igAnimationCombiner)

 public:
  // Registers the clean-up of the class-wide objects with the Core.
  static void setupClass();
  // Makes the class-wide objects once the class is registered.
  static void initializeClass();
  // Drops them (the Core's clean-up).
  static void releaseClass();

  // The class-wide objects: the shared pools (null before registration),
  // the class-wide clip, the flag "cleanCombinerStates" and the pool lock
  // (null unless "lockCombinerPool" is set).
  static igAnimationCombinerBoneInfoPool* getBoneInfoPool();
  static igAnimationStatePool* getStatePool();
  static igAnimation* getClassAnimation();
  static bool getCleanCombinerStates();
  static Core::igSemaphore* getPoolLock();
  // Gives every state of the shared state pool back and drops it (under the
  // pool lock).
  static void releasePooledStates();

  // Removes every animation: its states and bone infos go back to the
  // shared pools (under the pool lock).
  void removeAllAnimations();

  // Removes all animations first when configured.
  void userRelease() override;
  // Bone infos driven by a source that leaves translation alone take the
  // skeleton's rest translation; the bone and blend matrices are sized for
  // the skeleton when still empty.
  void userResolve() override;

  // --- The animation system's operations -------------------------------------
  // True when `_animationCacheMatrixArray` exists.
  bool isConfigured() override;
  // Playing and blending come with the animation services; until then the
  // matrices stay as they are.
  Math::igMatrix44f* update(igTraversal* traversal, igActor* actor) override;
  bool isSkeletonUpdated() override;
  void setSkeletonUpdated(bool updated) override;
  Math::igMatrix44f* getBoneMatrixArray() override;
  Math::igMatrix44f* getBoneMatrix(int index) override;
  Math::igMatrix44f* getBlendMatrixArray() override;
  Math::igMatrix44f* getBlendMatrix(int index) override;

  // Reflected fields, after igAnimationSystem's.
  // One bone-info list per bone.
  igAnimationCombinerBoneInfoListList* _boneInfoListList;
  Core::igIntList* _boneInfoListBase;
  // The states currently held.
  igAnimationStateList* _animationStateList;
  // Blended rotation per bone.
  Math::igVec4f* _resultQuaternionArray;
  Math::igMatrix44f* _animationCacheMatrixArray;
  // Time of the cached result.
  alignas(8) int64_t _cacheTime;
  bool _cacheValid;
  bool _skeletonUpdated;
  // One matrix per bone, and one per blend matrix (the skeleton's joints).
  Math::igMatrix44f* _boneMatrixArray;
  Math::igMatrix44f* _blendMatrixArray;
  alignas(8) int64_t _animationStateTime;
  alignas(8) int64_t _lastCleanStatesTime;
  alignas(8) int64_t _cleanStatesTimeThreshold;
  alignas(8) int64_t _cleanStatesTransitionMargin;
};

class igAnimationCombinerList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationCombinerList)
};

}  // namespace Gap::Sg
