// Skinning data inside a skinned graph: blend matrix i of the subtree is
// matrix `_blendMatrixIndices`[i] of the blend-matrix palette current during
// the traversal.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrSet.h"

namespace Gap::Core {
class igIntList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igBlendMatrixSelect : public igAttrSet {
  IG_DECLARE_META(igBlendMatrixSelect)

 public:
  // Reflected fields, after igAttrSet's.
  Core::igIntList* _blendMatrixIndices = nullptr;
  alignas(16) Math::igMatrix44f _skeletonTransform;
  alignas(16) Math::igMatrix44f _skeletonInverseTransform;
};

}  // namespace Gap::Sg
