// A skinned scene graph, drawn with the matrices an animation system makes.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Math {
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igNode;

class igSkin : public Core::igNamedObject {
  IG_DECLARE_META(igSkin)

 public:
  // Reflected fields, after igNamedObject's.
  // The skinned geometry graph.
  igNode* _skinnedGraph;
  Math::igVolume* _bound;
};

class igSkinList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSkinList)
};

}  // namespace Gap::Sg
