// A chain of nodes from a root to a target node: a scene's camera paths are
// graph paths whose last node is the camera.
#pragma once

#include <cstdint>

#include "engine/core/object/igObjectList.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {

class igNode;
class igNodeList;

class igGraphPath : public Core::igObject {
  IG_DECLARE_META(igGraphPath)

 public:
  // The last node; the path must not be empty.
  igNode* getTail() const;
  int getNodeCount() const;
  // The matrix that maps the space of node count - 1 into the root's: the
  // product of the model-view transforms (`_target` 0) among the first
  // `count` nodes, each brought up to date at the time first, deepest on
  // the left (row vectors). Other transforms and other nodes are passed
  // over; a time transform gives the nodes after it its transformed time.
  void getTransformToIndex(int count, Math::igMatrix44f& out, int64_t time) const;
  // The same over the whole path.
  void getTransform(Math::igMatrix44f& out, int64_t time) const;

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
