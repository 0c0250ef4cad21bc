// A test animation system: it answers local matrices the test sets, keeps
// bone and blend arrays sized to its skeleton, counts its updates and may
// evaluate an inverse-kinematics chain into the local matrices.
#pragma once

#include <initializer_list>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAnimationSystem.h"

namespace Gap::Sg {
class igInverseKinematicsAnimation;
}  // namespace Gap::Sg

namespace Gap::Sg::testing {

class igPoseSystem : public igAnimationSystem {
  IG_DECLARE_META(igPoseSystem)

 public:
  static constexpr int kMaxBones = 8;

  // A new system posing `skeleton` (retained), every
  // local matrix identity.
  static igPoseSystem* create(igSkeleton* skeleton);

  // Counts the call; each chain track's source writes its bone's local
  // matrix, the chain root first; clears the skeleton-updated flag as a
  // re-evaluating system does unless `keepPose` is set.
  Math::igMatrix44f* update(igTraversal* traversal, igActor* actor) override;
  bool isSkeletonUpdated() override { return skeletonUpdated; }
  void setSkeletonUpdated(bool updated) override { skeletonUpdated = updated; }
  Math::igMatrix44f* getBoneMatrixArray() override { return bones; }
  Math::igMatrix44f* getBoneMatrix(int index) override { return bones + index; }
  Math::igMatrix44f* getBlendMatrixArray() override { return blends; }
  Math::igMatrix44f* getBlendMatrix(int index) override { return blends + index; }

  // Not aligned beyond the pool's objects.
  Math::igMatrix44f local[kMaxBones];
  Math::igMatrix44f bones[kMaxBones];
  Math::igMatrix44f blends[kMaxBones];
  int updates;
  bool skeletonUpdated;
  bool keepPose;
  igInverseKinematicsAnimation* chain;
};

// One bone of a test skeleton.
struct igTestBone {
  const char* name;
  int parent;
  int blendMatrix;
  Math::igVec3f rest;
};

// A skeleton of those bones, with those inverse joint matrices (their count
// is the joint count).
igSkeleton* makeTestSkeleton(std::initializer_list<igTestBone> bones,
                             std::initializer_list<Math::igMatrix44f> inverseJoints);

// Row-vector matrices: rows 0 to 2 the rotated axes, row 3 the translation.
Math::igMatrix44f rows(const Math::igVec3f& x, const Math::igVec3f& y, const Math::igVec3f& z, const Math::igVec3f& t);

// Every element within 1e-5.
void expectMatrixNear(const Math::igMatrix44f& actual, const Math::igMatrix44f& expected);

}  // namespace Gap::Sg::testing
