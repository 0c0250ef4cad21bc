// The lists of 4-byte function entries the traversals keep per class: index
// i of a traversal function list holds the function of the node class whose
// class id (its meta object's `_id`) is i.
#pragma once

#include <cstring>

#include "engine/core/object/igDataList.h"

namespace Gap::Sg {

class igNode;
class igTraversal;

// What a traversal runs at a node: 0 go on, 1 skip the rest of this group's
// children, 2 abort the pass.
using igTraversalFunction = int (*)(igTraversal* traversal, igNode* node);

class igTraversalFunctionList : public Core::igDataList {
  IG_DECLARE_META(igTraversalFunctionList)

 public:
  static constexpr int kElementSize = 4;

  int getElementSize() override;
  // The capacity shrinks to the count.
  void trimMemory() override;

  // The function at the index; null outside the list. Inline: every node
  // visit asks it.
  igTraversalFunction getFunction(int index) const {
    if (index < 0 || index >= _count) return nullptr;
    igTraversalFunction function;
    std::memcpy(&function, elementAt(index, kElementSize), kElementSize);
    return function;
  }
  // Stores the function at the index, growing the list to index + 1 with
  // null entries; false for a negative index or when the list cannot grow.
  bool setFunction(int index, igTraversalFunction function);
};

// Same shape as the traversal function lists; registered, used by nothing yet.
class igAttrStackManagerPopFunctionList : public Core::igDataList {
  IG_DECLARE_META(igAttrStackManagerPopFunctionList)

 public:
  static constexpr int kElementSize = 4;

  int getElementSize() override;
  // The capacity shrinks to the count.
  void trimMemory() override;
};

}  // namespace Gap::Sg
