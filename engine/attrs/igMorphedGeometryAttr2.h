// Stream geometry whose positions (and normals) are blended from a base
// shape and up to 15 weighted targets. Each blend writes into the vertex
// array the geometry does not draw from, and the two arrays then swap, so
// the array being drawn is never the one being written.
#pragma once

#include "engine/attrs/igDrawableAttr.h"
#include "engine/gfx/geometry/igVertexArray2.h"

namespace Gap::Attrs {

class igGeometryAttr2;

// The targets (element i is target i) and the base shape of a morph. The
// vertex count comes from files: blends never pass the vertices present.
class igMorphVertexArrayList : public Gfx::igVertexArray2List {
  IG_DECLARE_META(igMorphVertexArrayList)

 public:
  Gfx::igVertexArray2* _baseVertexArray;
  // Vertices blended; 0 (or less) blends every vertex present.
  int _activeVertexCount;
  // The base and targets are 16-byte aligned: the kernel for aligned data.
  bool _isAligned;
};

class igMorphedGeometryAttr2 : public igDrawableAttr {
  IG_DECLARE_META(igMorphedGeometryAttr2)

 public:
  // Targets 0 to 14; entry 15 of the resource lists is the base.
  static constexpr int kMaxTargets = 15;
  static constexpr int kBaseEntry = 15;

  // Nothing without a geometry. Configures on first use, blends when a
  // blend is pending, then draws the geometry.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Drops the second array, marks a blend pending and forgets every target.
  void releaseResources() override;
  // While there is no second array: makes it (sharing the geometry's vertex
  // data, with a read-write stream), prepares both arrays' streams for the
  // geometry's draw and takes the base shape's data.
  void configure(Gfx::igVisualContext* context) override;

  // Target t takes the position data (and, when the base has normals, the
  // normal data) of list element k; nothing for an invalid t or k.
  virtual void setTarget(int target, int element);
  // Stored when 0 <= n < 16.
  virtual void setTargetCount(int count);
  // Stored for a valid target: true.
  virtual bool setCoefficient(int target, float weight);
  // 0 for an invalid target.
  virtual float getCoefficient(int target);
  // Empties the vertex-data lists of both arrays, when there are two.
  virtual void releaseVertexData();
  // Writes base + the weighted active targets (or the base alone) into
  // component `type` of `array`, over the vertices every array involved
  // holds; normals renormalised when asked.
  virtual void blendComponent(Gfx::igVertexArray2* array, void** resources, Gfx::IG_VERTEX_COMPONENT_TYPE type);
  // When a blend is pending: swaps the arrays and blends into the new drawn one.
  virtual void update();

  static int getMaxTargetCount() { return kMaxTargets; }

  igGeometryAttr2* _geometry;
  igMorphVertexArrayList* _morphVertexArrayList;
  bool _normalBlendingState;
  bool _normalizeNormals;
  Gfx::igVertexArray2* _vertexArrayDouble;
  int _targetCount;
  bool _isDirty;
  // The data lists (igDataList) of the targets' and the base's components.
  void* _targetPositionResourceList[16];
  void* _targetNormalResourceList[16];
  float _coefficientList[16];

 private:
  static bool isTarget(int target) { return static_cast<unsigned int>(target) < kMaxTargets; }
};

}  // namespace Gap::Attrs
