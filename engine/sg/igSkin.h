// A skinned scene graph, drawn with the matrices an animation system makes.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Math {
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igNode;
class igTraversal;

class igSkin : public Core::igNamedObject {
  IG_DECLARE_META(igSkin)

 public:
  // Hands the skinned graph to the traversal; answers its result, 0
  // without a graph.
  int traverse(igTraversal* traversal);

  // Reflected fields, after igNamedObject's.
  // The skinned geometry graph.
  igNode* _skinnedGraph;
  Math::igVolume* _bound;
};

class igSkinList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSkinList)
};

}  // namespace Gap::Sg
