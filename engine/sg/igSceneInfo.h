// The info object of a scene file: the root of its scene graph, its
// textures, its camera paths and its animation span. The game takes a loaded
// scene through it.
#pragma once

#include <cstdint>

#include "engine/core/io/igInfo.h"
#include "engine/math/igVec3f.h"

namespace Gap::Attrs {
class igTextureList;
}

namespace Gap::Sg {

class igGraphPathList;
class igNode;
class igNodeList;

class igSceneInfo : public Core::igInfo {
  IG_DECLARE_META(igSceneInfo)

 public:
  // The info's own name finds the scene graph's root, not the info; any
  // other key is found as by every info.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;
  // Holds `root` (one reference) as the scene graph, dropping the earlier one.
  void setSceneGraph(igNode* root);

  // Reflected fields, in registration order, after igInfo's.
  igNode* _sceneGraph;
  Attrs::igTextureList* _textures;
  // Paths whose last node is a camera.
  igGraphPathList* _cameras;
  // Times in nanoseconds.
  int64_t _animationBegin;
  int64_t _animationEnd;
  Math::igVec3f _upVector;
  igNodeList* _sceneGraphList;
};

}  // namespace Gap::Sg
