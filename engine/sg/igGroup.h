// A node with ordered children.
#pragma once

#include "engine/sg/igNode.h"

namespace Gap::Sg {

// A group holds one reference per entry of `_childList` (the same child may
// stand there more than once); each child lists the group in its
// `_parentList` once per entry.
class igGroup : public igNode {
  IG_DECLARE_META(igGroup)

 public:
  // Unlinks the children (their parent lists drop the group).
  void userRelease() override;
  // Makes every child's parent list agree with the child list, whatever the
  // file held.
  void userResolve() override;

  // True when `_childList` holds at least one child.
  bool hasChildren() override;
  // False with two or more parents; else true when every child answers true.
  bool canApplyTransform() override;
  // Passes the matrix to every child in order.
  void applyTransform(const Math::igMatrix44f& matrix) override;

  // --- Virtual operations after igNode's -----------------------------------
  // Links the child and inserts it at the index (later entries move up),
  // taking one reference; false for a null child, a refused parent link or
  // an index outside 0..count.
  virtual bool insertChild(int index, igNode* child);
  // Whether traversals treat the children selectively (not all in order).
  virtual bool isSpecialGroup();

  // insertChild at the end; the new child count, or -1 when nothing was
  // inserted.
  int appendChild(igNode* child);
  // Removes the first entry of the child; its former index, or -1 when the
  // node is not a child.
  int removeChild(igNode* child);
  // Removes the entry at the index and answers its child with one reference
  // for the caller; null (nothing changes) for an index outside the list.
  igNode* removeChildByIndex(int index);
  int getChildCount() const;
  // The child at the index (the caller keeps it in range).
  igNode* getChild(int index) const;

  // Clears the propagating bits of `bits` that neither the group's class
  // nor a remaining child sets, here and in the ancestors.
  static void clearPropagatedFlags(igGroup* group, int bits);

  // Reflected field.
  igNodeList* _childList = nullptr;
};

}  // namespace Gap::Sg
