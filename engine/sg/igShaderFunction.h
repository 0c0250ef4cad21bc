// Function objects a shader applies to a node tree.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Sg {

class igNode;
class igNodeList;

class igShaderFunction : public Core::igObject {
  IG_DECLARE_META(igShaderFunction)

 public:
  // --- Virtual operations after igObject's --------------------------------

  // Applies the function to the tree below `root`; the result is the
  // function's own.
  virtual int apply(igNode* root) = 0;
};

// Puts `_replaceNode` in place of the first child of the group that holds
// the first input node.
class igReplaceChildShaderFunction : public igShaderFunction {
  IG_DECLARE_META(igReplaceChildShaderFunction)

 public:
  // With a node to put in and an input node: when the input node's first
  // parent is a group, removes that group's first child and appends
  // `_replaceNode`. Always answers 0.
  int apply(igNode* root) override;

  // Reflected fields, in order.
  igNodeList* _inputNodeList;
  igNode* _replaceNode;
};

}  // namespace Gap::Sg
