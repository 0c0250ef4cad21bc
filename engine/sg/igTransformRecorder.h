// A group that records where its subtree was drawn: the game creates one to
// read back the matrices of a part of a model.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Sg {

class igTraversal;

// Not an igStoreTransform. Objects the registry makes hold two zero matrices
// until their first traversal; objects built in code start with identities.
class igTransformRecorder : public igGroup {
  IG_DECLARE_META(igTransformRecorder)

 public:
  igTransformRecorder() {
    Math::igMatrix44f::makeIdentity(_m);
    Math::igMatrix44f::makeIdentity(_mvm);
  }

  // --- Virtual operations after igGroup's ----------------------------------
  // Stores the drawing pass's model-view matrix and the world matrix (the
  // model-view matrix times the pass's inverse view matrix) through the two
  // setters. Other passes store nothing.
  virtual void record(igTraversal* traversal);
  // What the recording stores: `_m`, then `_mvm`.
  virtual void setMatrix(const Math::igMatrix44f& m);
  virtual void setModelViewMatrix(const Math::igMatrix44f& m);
  // Copies `_m` out.
  virtual void getMatrix(Math::igMatrix44f& out);
  // Copies `_mvm` out.
  virtual void getModelViewMatrix(Math::igMatrix44f& out);

  // Reflected fields: the world matrix at which the node was drawn and the
  // model-view matrix there.
  alignas(16) Math::igMatrix44f _m;
  alignas(16) Math::igMatrix44f _mvm;
};

}  // namespace Gap::Sg
