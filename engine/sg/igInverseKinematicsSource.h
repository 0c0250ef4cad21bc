// The transform source through which one bone of an inverse-kinematics
// chain takes the solution.
#pragma once

#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igInverseKinematicsSource : public igTransformSource {
  IG_DECLARE_META(igInverseKinematicsSource)

 public:
  // Reflected fields.
  // Not counted.
  igInverseKinematicsAnimation* _inverseKinematicsAnimation;
  // The chain bone served.
  unsigned int _boneIndex;
  bool _evaluated;
};

}  // namespace Gap::Sg
