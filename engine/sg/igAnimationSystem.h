// What poses a skeleton for an actor; the combiner is the one concrete system.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Sg {

class igActor;
class igSkeleton;
class igTraversal;

class igAnimationSystem : public Core::igNamedObject {
  IG_DECLARE_META(igAnimationSystem)

 public:
  // --- Virtual operations after igNamedObject's ---------------------------------
  // True when `_skeleton` is set.
  virtual bool isConfigured();
  // Brings the local bone matrices (one per bone, parents first) to the
  // traversal's time and answers them; the array stays the system's.
  virtual Math::igMatrix44f* update(igTraversal* traversal, igActor* actor) = 0;
  // True once an actor computed this pose's bone and blend matrices; the
  // system clears it whenever it re-evaluates, so actors sharing it compute
  // once per pose.
  virtual bool isSkeletonUpdated() = 0;
  virtual void setSkeletonUpdated(bool updated) = 0;
  // One matrix per bone, and the matrix of a bone.
  virtual Math::igMatrix44f* getBoneMatrixArray() = 0;
  virtual Math::igMatrix44f* getBoneMatrix(int index) = 0;
  // One matrix per blend matrix, and the matrix of a blend matrix.
  virtual Math::igMatrix44f* getBlendMatrixArray() = 0;
  virtual Math::igMatrix44f* getBlendMatrix(int index) = 0;

  // Reflected field, after igNamedObject's.
  // The skeleton the system poses.
  igSkeleton* _skeleton;
};

}  // namespace Gap::Sg
