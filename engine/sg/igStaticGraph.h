// An attribute set that carries a compiled display list for its subtree.
#pragma once

#include "engine/sg/igAttrSet.h"

namespace Gap::Attrs {
class igDisplayListAttr;
class igNonRefCountedAttrList;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igIntList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igTraversal;

class igStaticGraph : public igAttrSet {
  IG_DECLARE_META(igStaticGraph)

 public:
  // --- Virtual operations after igAttrSet's ---------------------------------
  // Compiles `_displayListAttr` with the drawing pass's context: with as
  // many copies of each recorded matrix block as twice the largest of the
  // graph's parent counts, `_instanceBufferCount` and the registry's count;
  // numbers the transform graph's unbound recorders by their attributes'
  // places in the list, then binds them to the compiled matrices (command
  // words of the render list in the low-level mode, plain matrices
  // otherwise). Sets `_configured`.
  virtual void configure(igTraversal* traversal);
  // Lets the transform graph's recorders record (the render list's copy
  // then moves on), appends the compiled list (or, without one, the
  // attribute list) to the sorter's whole list after the pending changes,
  // visits the children and puts back the state of the dirty stacks.
  // Answers 2 when a child aborted, else 0.
  virtual int draw(igTraversal* traversal);
  virtual void setInstanceBufferCount(int count);

  // Appends what the graph draws to `list`: `_displayListAttr`, or, without
  // one, the attributes of `_attributes` in order. With `skipLowLevel` a
  // list compiled low-level appends nothing (its matrix copies are written
  // only when the drawing pass draws the graph). Pending state is the
  // caller's to flush first.
  void appendDrawnList(Attrs::igNonRefCountedAttrList* list, bool skipLowLevel);

  // The least number of matrix buffer copies of every static graph: the
  // registry's "staticGraphTransformBufferCount" (section "SG", default 1),
  // read when the class registers.
  static int getTransformBufferCount();

  // Reflected fields.
  Attrs::igDisplayListAttr* _displayListAttr = nullptr;
  Attrs::igAttrList* _dirtyAttrList = nullptr;
  igGroup* _transformGraph = nullptr;
  Core::igIntList* _cachedDirtyAttrIdList = nullptr;
  bool _configured;
  int _instanceBufferCount;

 private:
  // Low-level compile: every draw of a scaled or offset vertex array after
  // the first one behind a model-view recorder's matrix (up to the list's
  // next model-view matrix) gets a model-view matrix of its own, inserted
  // before it in `_attributes` and the display list's contents, and a
  // recorder for it named as the first one beside it. Then the same from
  // the list's start for the transform graph's root, when it has a parent.
  void splitMatrices();
  // The split after the matrix at `start` (-1: from the list's start) of
  // the recorder (or root) `owner`, whose new recorders join `parent`.
  void splitAfter(int start, igNode* owner, igGroup* parent);
};

}  // namespace Gap::Sg
