// The intersection pass: a probe (volumes or a ray) against a scene graph;
// every hit goes to `_hitProc`, which answers 0 to go on.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Attrs {
class igAttr;
}  // namespace Gap::Attrs
namespace Gap::Math {
class igRay;
class igVolume;
class igVolumeList;
}  // namespace Gap::Math
namespace Gap::Utils {
class igMatrixStack;
}

namespace Gap::Sg {

class igGeometry;
class igNodeList;
class igProbe;

class igIntersectTraversal : public igTraversal {
  IG_DECLARE_META(igIntersectTraversal)

 public:
  // `_mode` bits: node bounds against the probe's volume, geometry bounds
  // against the probe's rays, triangles against the probe's rays.
  static constexpr int kModeNodeBounds = 1;
  static constexpr int kModeGeometryBounds = 2;
  static constexpr int kModeTriangles = 4;

  // One hit, handed to `_hitProc` by address (valid only during the call).
  // Kind 1 and 2 records stop after `ray` (null for kind 1).
  struct HitRecord {
    int kind;  // kModeNodeBounds, kModeGeometryBounds or kModeTriangles
    igProbe* probe;
    igNodeList* nodeStack;      // root first, the node tested last
    Math::igMatrix44f* matrix;  // local-to-root of the node tested
    Math::igRay* ray;           // the probe's ray
    float distance;             // from the ray's start, in root space
    Math::igVec3f point;        // root space
    Math::igVec3f localPoint;   // the geometry's space
    Math::igVec3f normal;       // unit face normal, the geometry's space
    int attributeIndex;         // in the node's attribute list
    int primitiveIndex;
    int trianglePosition;  // first vertex, from the attribute's first
  };

  // Called with each hit: 0 go on, 1 skip the node's subtree, 2 stop.
  using HitFunction = int (*)(igIntersectTraversal* traversal, igNode* node, HitRecord* hit);

  // Positions are multiplied by this before they extend a computed bound;
  // nothing changes it (1, 1, 1).
  static Math::igVec3f _vertexPositionScale;

  // The base step, then one scratch volume per volume class and cleared
  // stacks.
  void userReset(bool fresh) override;
  // `_matStack` holds only the identity; `_nodeStack` is empty.
  void clearStacks();
  // The test of the node on top of `_nodeStack` against the probe, by
  // `_mode`: 0 go on into the subtree, 1 skip it, 2 stop the walk, or what
  // the hit function answered.
  int testNode(igNode* node);
  // The next triangle of a geometry attribute (igGeometryAttr or
  // igGeometryAttr2) after (primitive, triangle) that the ray meets facing
  // as asked: true, with the hit point, the unit normal and the pair
  // updated. Without `resume` (or with -1 in the pair) the search starts
  // from the first triangle. Skinned data, missing positions and other
  // primitive types give no hit; every read stays inside the vertices and
  // indices present.
  static bool findTriangleHit(Attrs::igAttr* attribute, Math::igRay* ray, Math::igVec3f& localPoint,
                              Math::igVec3f& normal, int& primitiveIndex, int& triangleIndex, int faceType,
                              bool resume);
  // An axis-aligned box around the positions of the geometry's unskinned
  // attributes, read within the vertices and indices present; null when no
  // attribute has any.
  static Math::igVolume* computeGeometryBound(igGeometry* geometry);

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
