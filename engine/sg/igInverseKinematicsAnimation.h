// An animation that solves a bone chain so that its goal bone reaches a
// goal matrix; each chain bone takes the solution through an
// igInverseKinematicsSource.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igTransformRecorder.h"

namespace Gap::Sg {

class igInverseKinematicsAnimation : public igAnimation {
  IG_DECLARE_META(igInverseKinematicsAnimation)

 public:
  // After reading, the solver's set-up, which comes with the animation
  // services.
  void userResolve() override;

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
