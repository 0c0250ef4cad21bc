// Geometry drawn from a vertex array (igVertexArray), an optional index
// array and an optional strip-length array through the context's draw
// calls. Counts, offsets, indices and strip lengths may come from files:
// every walk over the vertices stays inside the vertices and indices present.
#pragma once

#include "engine/attrs/igGeometryAttr.h"

namespace Gap::Gfx {
class igPrimLengthArray;
class igVertexArray1_1;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igGeometryAttr1_5 : public igGeometryAttr {
  IG_DECLARE_META(igGeometryAttr1_5)

 public:
  // Binds the arrays, draws (see igDrawGeometry) and counts statistics 2
  // and 7.
  void apply(Gfx::igVisualContext* context) override;

  int configureVertexArray(unsigned int mask, unsigned int count, unsigned int usage, unsigned int extra) override;
  // Positions as points; normals, binormals and tangents by the transposed
  // inverse (identity when the matrix has none), renormalised.
  void applyTransform(const Math::igMatrix44f& matrix) override;
  // With an index array and an offset: the positions of the indices from
  // `_offset` on; otherwise the vertices from `_offset` on. Indices past the
  // vertices are left out.
  void getBound(Math::igVec3f& min, Math::igVec3f& max) override;
  // Triangle lists and triangle strips; other types find nothing. The walk
  // ends at the last triangle the vertices (and indices) present hold;
  // triangles naming a vertex past them are passed over.
  int findIntersection(Math::igRay* ray, Math::igVec3f& hit, Math::igVec3f& normal, int& primIndex, int& vertexIndex,
                       int facing, bool resume) override;
  int setDPdsList(Math::igVec3fList* tangents) override;
  int setDPdtList(Math::igVec3fList* binormals) override;
  int setPrimitives(Gfx::IG_GFX_DRAW type, unsigned int count, unsigned int offset) override;
  // Nothing past the strips the array holds.
  void setStripLength(unsigned int index, unsigned int length) override;
  // With an index array the vertices from `_offset` on; otherwise by type
  // from `_numPrims` (strips: the sum of the lengths of the strips held).
  unsigned int getVertexCount() override;
  // 0 past the strips the array holds.
  unsigned int getStripLength(unsigned int index) override;
  // A new reference, or null.
  virtual Gfx::igPrimLengthArray* getStripLengths();

  // After a file read: the older layout's strip-length list becomes
  // `_stripLengths`, its tangent and binormal lists move into the vertex
  // array.
  void userResolve() override;

  Gfx::igPrimLengthArray* _stripLengths;

 private:
  // The vertex array when it is of the component kind, else null.
  Gfx::igVertexArray1_1* vertices();
  // Copies one vector per vertex into the binormals or tangents; see
  // setDPdsList.
  int storeVectors(Math::igVec3fList* vectors, unsigned int formatBit);
};

}  // namespace Gap::Attrs
