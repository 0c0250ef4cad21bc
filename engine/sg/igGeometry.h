// An attribute set whose attributes are drawable geometry.
#pragma once

#include "engine/sg/igAttrSet.h"

namespace Gap::Sg {

// A new geometry node starts with `_trigger` true (a plain attribute set
// with false): the class keeps its own copy of the field with that default.
class igGeometry : public igAttrSet {
  IG_DECLARE_META(igGeometry)

 public:
  bool isSpecialGroup() override;
  // Bakes the matrix into the vertices of the geometry attributes; skinned
  // data of the older layout (blend weights or indices) is left alone, as
  // are other attributes.
  void applyTransform(const Math::igMatrix44f& matrix) override;

  // --- Virtual operation after igAttrSet's ----------------------------------
  // Triangles of the geometry attributes of both layouts: a triangle list
  // adds its primitive count, a strip list its vertex count less two per
  // strip; other attributes and types add nothing.
  virtual int getTriangleCount();
};

// Geometry nodes, counted.
class igGeometryList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGeometryList)

 public:
  igGeometry* getGeometry(int index) const { return static_cast<igGeometry*>(get(index)); }
};

}  // namespace Gap::Sg
