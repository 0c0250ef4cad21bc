// A transform inside a skinned graph that carries a joint's skinning data.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igTransform.h"

namespace Gap::Utils {
class igMatrixObject;
}  // namespace Gap::Utils

namespace Gap::Sg {

class igTraversal;

class igJoint : public igTransform {
  IG_DECLARE_META(igJoint)

 public:
  // A joint built in code starts with the identity; one created through the
  // meta object or read from a file has the all-zero default.
  igJoint();

  // Evaluates the joint hierarchy below `parent` (the model matrix above the
  // joint) at the time: the joint's matrix C = `_m` x parent, relative to
  // the bone palette in force when an actor pushed one (C x its inverse);
  // `_blendingMatrix` receives `_inverseOriginalTransform` x C. Joint
  // children (of exactly this class) follow with C as their parent; other
  // children are visited under a model-view of C. Their results are
  // ignored.
  static void evaluate(igJoint* joint, igTraversal* traversal, const Math::igMatrix44f& parent, int64_t time);

  // Reflected fields, after igTransform's.
  alignas(16) Math::igMatrix44f _inverseOriginalTransform;
  Utils::igMatrixObject* _blendingMatrix = nullptr;
};

}  // namespace Gap::Sg
