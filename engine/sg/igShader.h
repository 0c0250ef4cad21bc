// The multi-pass shader: a group drawn once per pass, each pass with its own
// attribute list, matrix and model-view attribute; the pass mask chooses
// the passes drawn and the child mode the children each pass draws.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igAttrListList;
class igModelViewMatrixAttrList;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igBitMask;
}  // namespace Gap::Core

namespace Gap::Math {
class igMatrix44fList;
}  // namespace Gap::Math

namespace Gap::Sg {

class igShader : public igGroup {
  IG_DECLARE_META(igShader)

 public:
  // Values of `_childMode`; any other value: the passes draw no child.
  static constexpr int kChildPerPass = 0;  // pass i draws child i modulo the child count
  static constexpr int kAllChildren = 1;   // every pass draws every child

  // A new shader (not one read from a file) draws every pass: every bit of
  // its pass mask is set after the node's own set-up.
  void userInitialize(bool fromFile) override;
  // Traversals pick the children per pass.
  bool isSpecialGroup() override;

  // Reflected fields, after igGroup's.
  Attrs::igAttrListList* _attrLists;  // made with the owner; one list per pass
  int _defaultPass;
  bool _passInherit;                           // true: passes keep the earlier passes' attributes
  Math::igMatrix44fList* _transformList;       // made with the owner; per-pass matrix
  Attrs::igModelViewMatrixAttrList* _mvmList;  // made with the owner; per-pass model view
  Core::igBitMask* _passMask;                  // made with the owner; bit i: pass i drawn
  int _childMode;
};

}  // namespace Gap::Sg
