// The abstract geometry of the older layout: a vertex array drawn through
// the context's draw calls, with the fields files of that layout still carry
// (strip lengths as a plain list, per-vertex tangents and binormals as
// vector lists), converted when such a file is read.
#pragma once

#include "engine/attrs/igDrawableAttr.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igUnsignedIntList;
}

namespace Gap::Math {
class igRay;
class igVec3fList;
struct igMatrix44f;
struct igVec3f;
}  // namespace Gap::Math

namespace Gap::Gfx {
class igIndexArray;
class igVertexArray;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igGeometryAttr : public igDrawableAttr {
  IG_DECLARE_META(igGeometryAttr)

 public:
  // Nothing to read back from the context.
  void capture(Gfx::igVisualContext* context) override;
  // The vertex and index arrays give back their device resources; the
  // older layout's strip lengths are dropped.
  void releaseResources() override;

  // Creates the vertex array when there is none and configures it with the
  // four values: what the array's configure answers.
  virtual int configureVertexArray(unsigned int mask, unsigned int count, unsigned int usage, unsigned int extra) = 0;
  // Transforms the vertices from `_offset` on in place.
  virtual void applyTransform(const Math::igMatrix44f& matrix) = 0;
  // The axis-aligned box of the drawn positions; (1e20, -1e20) per axis
  // when there are none.
  virtual void getBound(Math::igVec3f& min, Math::igVec3f& max) = 0;
  // The next triangle after (primIndex, vertexIndex) that the ray meets, or
  // from the start when `resume` is false or either index is -1: 1 with the
  // hit's indices, 0 with the end position. `facing` is the ray test's.
  virtual int findIntersection(Math::igRay* ray, Math::igVec3f& hit, Math::igVec3f& normal, int& primIndex,
                               int& vertexIndex, int facing, bool resume) = 0;
  // One tangent (binormal) per vertex into the vertex array: 0; 1, and
  // nothing changed, when the list holds more vectors than there are vertices.
  virtual int setDPdsList(Math::igVec3fList* tangents) = 0;
  virtual int setDPdtList(Math::igVec3fList* binormals) = 0;
  // Stores the three values; a strip type with a count keeps a strip-length
  // array of at least that many strips, anything else drops it. Answers 1.
  virtual int setPrimitives(Gfx::IG_GFX_DRAW type, unsigned int count, unsigned int offset) = 0;
  virtual void setStripLength(unsigned int index, unsigned int length) = 0;
  // Vertices the draw reads.
  virtual unsigned int getVertexCount() = 0;
  // findIntersection from the start, indices discarded.
  virtual int intersect(Math::igRay* ray, Math::igVec3f& hit, Math::igVec3f& normal, int facing);
  // Strip `index` of the older layout's list; 0 without one or past its end.
  virtual unsigned int getStripLength(unsigned int index);

  Gfx::igVertexArray* _vertexArray;
  Gfx::igIndexArray* _indexArray;
  Gfx::IG_GFX_DRAW _primType;
  unsigned int _numPrims;
  unsigned int _offset;
  Core::igUnsignedIntList* _primLengths;
  int _handle;
  Math::igVec3fList* _dPds;
  Math::igVec3fList* _dPdt;
};

}  // namespace Gap::Attrs
