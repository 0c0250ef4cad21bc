// An animation that bends a chain of three bones (a root, a middle joint and
// an end) of an actor's skeleton so that the end reaches a goal, the bending
// plane steered by a pole vector and a twist about the goal axis. Each chain
// bone takes the solution through an igInverseKinematicsSource played by the
// actor's animation system; evaluating the chain root's source solves. The
// solution is incremental: every solve reads the bone matrices of the
// actor's last skeleton pass and adds the rotations that bring the end to
// the goal.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igTransformRecorder.h"

namespace Gap::Sg {

class igInverseKinematicsAnimation : public igAnimation {
  IG_DECLARE_META(igInverseKinematicsAnimation)

 public:
  // After reading, as any animation: the chain itself is made by
  // setupChain once an actor plays it.
  void userResolve() override;

  // --- Virtual operations after igAnimation's -------------------------------
  // Always 3.
  virtual int getChainLength();
  // Makes the chain bone, its first child and that child's first child of
  // the skeleton the actor's system poses: rest matrices from the bones'
  // rest translations, solutions reset to identity, and one track per chain
  // bone, named after it, whose source serves that chain position. Answers
  // 1; 0, changing nothing, without an actor, a system or a skeleton, for a
  // bone outside the skeleton, or when the bone or its first child has no
  // child.
  virtual int setupChain(igActor* actor, int bone);
  // setupChain of the bone of that name (letter case ignored); 0 when the
  // skeleton has no such bone or the chain cannot be made.
  virtual int setupChainByName(igActor* actor, const char* name);
  // One solver step: from the actor's last bone matrices, the goal (the
  // recorder's world position, else `_goalBoneIndex`'s bone, else
  // `_goalMatrix`) and the pole, accumulates the chain's rotations and
  // rebuilds the result matrices. A degenerate chain (a bone of zero length,
  // a goal on the chain root) keeps the previous solution this time.
  virtual void solve(int64_t time);
  // The two-bone solution, in one space: `middle` bends the middle joint so
  // that the chain spans the distance to the goal (straight when the goal is
  // out of reach), `root` aims the bent chain at the goal, swings it about
  // the goal axis towards the pole and twists it by `twist` radians. False,
  // leaving the rotations unset, for a bone of zero length or a goal on the
  // root.
  virtual bool solveTwoBone(const Math::igVec3f& root, const Math::igVec3f& middle, const Math::igVec3f& end,
                            const Math::igVec3f& goal, const Math::igVec3f& pole, Math::igQuaternionf& rootRotation,
                            Math::igQuaternionf& middleRotation, float twist);

  // Chain matrices, null before setupChain.
  Math::igMatrix44f* getInitialMatrix(int chainIndex);
  Math::igMatrix44f* getResultMatrix(int chainIndex);

  // Reflected fields, after igAnimation's.
  // One matrix per chain bone.
  Math::igMatrix44f* _initialMatrixArray;
  Math::igMatrix44f* _solutionMatrixArray;
  Math::igMatrix44f* _resultMatrixArray;
  // Skeleton bone index of each chain bone, and of its parent.
  int* _skeletonBoneIndexArray;
  int* _skeletonParentBoneIndexArray;
  // Not counted.
  igActor* _actor;
  igTransformRecorder* _recorder;
  int _goalBoneIndex;
  alignas(16) Math::igMatrix44f _goalMatrix;
  Math::igVec3f _solverPoleVector;
  float _solverTwistValue;
};

}  // namespace Gap::Sg
