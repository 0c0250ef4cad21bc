// Producers of objects for shader descriptions: a description's field or
// pass list may take the object a function makes.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Sg {

class igNode;
class igNodeList;

class igShaderFunction : public Core::igObject {
  IG_DECLARE_META(igShaderFunction)

 public:
  // --- Virtual operations after igObject's --------------------------------

  // Runs the function; the object it makes (not retained for the caller),
  // or null when it makes none.
  virtual Core::igObject* evaluate() = 0;
};

// Puts `_replaceNode` in place of the first child of the group that holds
// the first input node.
class igReplaceChildShaderFunction : public igShaderFunction {
  IG_DECLARE_META(igReplaceChildShaderFunction)

 public:
  // With a node to put in and an input node: when the input node's first
  // parent is a group, removes that group's first child and appends
  // `_replaceNode`. Makes nothing (null).
  Core::igObject* evaluate() override;

  // Reflected fields, in order.
  igNodeList* _inputNodeList;
  igNode* _replaceNode;
};

}  // namespace Gap::Sg
