// The transform source through which one bone of an inverse-kinematics
// chain takes the solution.
#pragma once

#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igInverseKinematicsSource : public igTransformSource {
  IG_DECLARE_META(igInverseKinematicsSource)

 public:
  // The chain bone's matrix: its rest matrix on the first call, afterwards
  // its solved matrix, the chain root's source solving first. Answers 1;
  // 0, writing nothing, before the chain is set up.
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
  int getMatrixAt(Math::igMatrix44f& out, int64_t time) override;
  // getMatrix, then its rotation and translation into the outputs given;
  // scale is not written. Answers getMatrix's answer.
  int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                   int* keyHint) override;
  int sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                      int* keyHint) override;
  // Translation and rotation.
  unsigned int getDrivenChannels() override;

  // Reflected fields.
  // Not counted.
  igInverseKinematicsAnimation* _inverseKinematicsAnimation;
  // The chain bone served.
  unsigned int _boneIndex;
  bool _evaluated;
};

}  // namespace Gap::Sg
