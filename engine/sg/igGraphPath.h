// A chain of nodes from a root to a target node: a scene's camera paths are
// graph paths whose last node is the camera.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {

class igNodeList;

class igGraphPath : public Core::igObject {
  IG_DECLARE_META(igGraphPath)

 public:
  // Reflected fields, in registration order.
  // Root first, the target last; resetting the path leaves it alone.
  igNodeList* _path;
  Math::igVec3f _center;
  float _length;
};

// Graph paths, counted.
class igGraphPathList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGraphPathList)

 public:
  igGraphPath* getPath(int index) const { return static_cast<igGraphPath*>(get(index)); }
};

}  // namespace Gap::Sg
