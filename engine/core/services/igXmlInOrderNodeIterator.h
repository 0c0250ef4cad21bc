// Walks a node tree depth first without a stack, remembering the node it
// came from: standing on a node, it descends to the first child when it
// arrives from the parent, moves on to the next child when it returns from
// one, and climbs to the parent after the last child (or from a leaf). The
// walk ends at `_sentinel` (null: when it climbs above the root).
//
// The walk follows only links that agree: it enters a child whose `_parent`
// is the node, and climbs only to a parent whose `_children` lists the node.
// A link that disagrees, or a `_parent` chain that loops, ends the walk.
#pragma once

#include "engine/core/services/igXmlNodeIterator.h"

namespace Gap::Core {

class igXmlInOrderNodeIterator : public igXmlNodeIterator {
  IG_DECLARE_META(igXmlInOrderNodeIterator)

 public:
  // The node the walk moved to; null when it ends (then or before).
  igXmlNode* next() override;
  // `_current` is set and is not `_sentinel`.
  bool isValid() override;
  bool hasNext() override;
  // Puts the node in the current node's place among its parent's children
  // (the old node's `_parent` is cleared) and stands on it; 0 when the
  // parent does not list the current node.
  int replaceCurrent(igXmlNode* node) override;

  // Reflected fields, in registration order.
  igXmlNode* _current;
  igXmlNode* _previous;
  igXmlNode* _last;
  igXmlNode* _sentinel;

 private:
  // Counted assignment of one of the node fields.
  static void assign(igXmlNode*& field, igXmlNode* node);
  // `_previous` becomes `_current`, `_current` the node; answers it.
  igXmlNode* moveTo(igXmlNode* node);
  // Enters a child of the current node, or ends the walk when the child
  // does not name the current node as its parent.
  igXmlNode* enter(igXmlNode* child);
  // Stands on the sentinel; answers null.
  igXmlNode* end();
};

static_assert(sizeof(igXmlInOrderNodeIterator) == 24, "header and four fields");

}  // namespace Gap::Core
