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
class igAnimationBlendParameters;
class igAnimationCombinerBoneInfo;
class igAnimationCombinerBoneInfoList;
class igAnimationCombinerBoneInfoListList;
class igAnimationState;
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

  // Sizes every per-bone list and matrix for the skeleton, clears them (the
  // local matrices to a zero pose with w 1) and stores the skeleton. Any
  // animation still held is removed first: its bone infos belong to the old
  // bones. Precedes addAnimation and the actor's setAnimationSystem.
  void setSkeleton(igSkeleton* skeleton);
  // Adds a state playing the request's animation and one bone info per bone
  // its binding gives a track, sorted into the bone's list by priority.
  // Answers 1, or 0 with nothing changed when the request gives no binding
  // for the combiner's skeleton: no binding found or made, or a binding
  // made for another skeleton or shorter than its bones.
  int addAnimation(const igAnimationBlendParameters& parameters);
  // Removes one state and its bone infos; 0 when it is not held.
  int removeAnimationState(igAnimationState* state);
  // Removes every animation: its states and bone infos go back to the
  // shared pools (under the pool lock). 0 when there was none, else 1.
  int removeAllAnimations();
  // `_animationStateTime`, or the engine clock's time while it is -1.
  int64_t getAnimationStateTime();
  // The local bone matrices (one per bone) that update brings to a time.
  Math::igMatrix44f* getLocalMatrixArray() { return _animationCacheMatrixArray; }

  // --- The per-bone lists, for the states' advance ----------------------------
  // Bones whose list, base index and local matrix all exist.
  int getBoneSlotCount() const;
  igAnimationCombinerBoneInfoList* getBoneInfoList(int bone) const;
  // The index of the bone's base entry.
  int getBaseIndex(int bone) const;
  // The entry of the bone's list that the state contributes; -1 for none.
  int findEntry(int bone, igAnimationState* state) const;
  // Per bone, the base becomes its highest override entry above entry 0.
  void rebuildBaseIndices();
  // Every state below the given one in some bone is finished; the state
  // becomes an override without a base state.
  void finishReplacedStates(igAnimationState* state);

  // Removes all animations first when configured.
  void userRelease() override;
  // Bone infos driven by a source that leaves translation alone take the
  // skeleton's rest translation; the bone and blend matrices are sized for
  // the skeleton when still empty.
  void userResolve() override;

  // --- The animation system's operations -------------------------------------
  // True when `_animationCacheMatrixArray` exists.
  bool isConfigured() override;
  // Brings the local bone matrices to the traversal's time (the engine
  // clock without a traversal): advances the states, samples their tracks
  // and blends each bone's entries over its base. Nothing is recomputed
  // while the time is unchanged; bones without entries keep their matrix.
  // Answers `_animationCacheMatrixArray`.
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

 private:
  // Puts a bone info into the bone's list after the entries of equal or
  // lower priority; the base moves up with an entry put at or below it, and
  // to an override entry put above it.
  void insertEntry(int bone, igAnimationCombinerBoneInfo* entry);
  // Fills a bone info for one bone of a newly added state; false when the
  // pool gave none.
  bool addEntry(int bone, igAnimationState* state, igAnimation* animation, int track, int priority, int mirrorAxis);
  // Poses every bone from the single state's entries.
  void evaluateLoneState();
  // Poses every bone by blending its entries over its base.
  void evaluateBlend();
};

class igAnimationCombinerList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igAnimationCombinerList)
};

}  // namespace Gap::Sg
