// An attribute set that carries a compiled display list for its subtree.
#pragma once

#include "engine/sg/igAttrSet.h"

namespace Gap::Attrs {
class igDisplayListAttr;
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
  // Compiles the subtree into `_displayListAttr` for the drawing traversal.
  // The compilation comes with the scene-graph core; until then nothing is
  // compiled and `_configured` stays false.
  virtual void configure(igTraversal* traversal);
  // Draws the compiled list; answers the traversal result (0: go on). Until
  // the core's drawing arrives it draws nothing.
  virtual int draw(igTraversal* traversal);
  virtual void setInstanceBufferCount(int count);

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
};

}  // namespace Gap::Sg
