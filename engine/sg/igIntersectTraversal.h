// The intersection pass: a probe (volumes or a ray) against a scene graph;
// every hit goes to `_hitProc`, which answers 0 to go on.
#pragma once

#include "engine/sg/igTraversal.h"

namespace Gap::Math {
class igRay;
class igVolumeList;
}  // namespace Gap::Math
namespace Gap::Utils {
class igMatrixStack;
}

namespace Gap::Sg {

class igNodeList;
class igProbe;

class igIntersectTraversal : public igTraversal {
  IG_DECLARE_META(igIntersectTraversal)

 public:
  // `_mode` bits: node bounds against the probe's volume, geometry bounds
  // against each probe volume, triangles against the probe's ray segments.
  static constexpr int kModeNodeBounds = 1;
  static constexpr int kModeGeometryBounds = 2;
  static constexpr int kModeTriangles = 4;

  // Called with each hit record; 0 goes on.
  using HitFunction = int (*)(igIntersectTraversal* traversal, void* hit);

  // The igTraversal binding, then `_travProcs` = this class's list.
  void userInitialize(bool fromFile) override;

  // --- Traversal functions -------------------------------------------------
  static int traverseGeometry(igTraversal* traversal, igNode* node);
  static int traverseTransform(igTraversal* traversal, igNode* node);
  static int traverseGroup(igTraversal* traversal, igNode* node);

  // Registration listener: the igTraversal rule, then geometry, transform,
  // group and other node classes, tested in that order.
  static void registerTraversalFunctions(Core::igMetaObject* meta);
  static igTraversalFunctionList* getClassFunctionList();

  static void setupClass();
  static void initializeClass();
  static void releaseClass();

  Utils::igMatrixStack* _matStack;
  igNodeList* _nodeStack;
  igProbe* _probe;
  int _mode;
  HitFunction _hitProc;
  Math::igVolumeList* _volumes;
  Math::igRay* _ray;
};

}  // namespace Gap::Sg
