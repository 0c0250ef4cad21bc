// A transform inside a skinned graph that carries a joint's skinning data.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igTransform.h"

namespace Gap::Utils {
class igMatrixObject;
}  // namespace Gap::Utils

namespace Gap::Sg {

class igJoint : public igTransform {
  IG_DECLARE_META(igJoint)

 public:
  // A joint built in code starts with the identity; one created through the
  // meta object or read from a file has the all-zero default.
  igJoint();

  // Reflected fields, after igTransform's.
  alignas(16) Math::igMatrix44f _inverseOriginalTransform;
  Utils::igMatrixObject* _blendingMatrix = nullptr;
};

}  // namespace Gap::Sg
