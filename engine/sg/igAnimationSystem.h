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
  // Poses the actor's skeleton for the traversal's time.
  virtual void update(igTraversal* traversal, igActor* actor) = 0;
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
