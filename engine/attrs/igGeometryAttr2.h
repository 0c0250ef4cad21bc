// Geometry drawn from a stream-based vertex array (igVertexArray2) bound to
// a vertex-stream unit. When the platform's vertex stream holds the draw as
// a prepared render list, later applications call that list instead of
// drawing again.
#pragma once

#include "engine/attrs/igDrawableAttr.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Math {
struct igMatrix44f;
}

namespace Gap::Gfx {
class igIndexArray;
class igPrimLengthArray;
class igVertexArray2;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igGeometryAttr2 : public igDrawableAttr {
  IG_DECLARE_META(igGeometryAttr2)

 public:
  // Binds the vertex array to stream `_unitID`; unless `_drawState` is
  // false, calls the stream's render list when it still matches this draw,
  // else draws (see igDrawGeometry) and notes whether the next application
  // may call the list. Counts statistics 2 and 7.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Also stores the unit in `_unitID` (sign-extended).
  void setUnitID(short unit) override;
  // Marks the cache dirty; the vertex array's internal buffer is released
  // and the index array gives back its device resources.
  void releaseResources() override;
  // Prepares the vertex array's stream for this draw.
  void configure(Gfx::igVisualContext* context) override;
  // Counts a geometry record first. ATTRIBUTE mode: the pointer record.
  // Other modes: the pointer record when the stream is prepared, else false.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  // The capability manager's vertex-stream count.
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  // After a file read: the unit comes from `_unitID`.
  void userResolve() override;

  // Store the reference and mark the cache dirty.
  virtual void setVertexArray(Gfx::igVertexArray2* array);
  virtual void setStripLengths(Gfx::igPrimLengthArray* lengths);
  // Not a new reference.
  virtual Gfx::igPrimLengthArray* getStripLengths();
  // As igGeometryAttr::setPrimitives; marks the cache dirty. Answers 1.
  virtual int setPrimitives(Gfx::IG_GFX_DRAW type, unsigned int count, unsigned int offset);
  // With an index array the vertices from `_offset` on; otherwise by type.
  virtual unsigned int getVertexCount();
  // Positions as points, then normals, binormals and tangents by the normal
  // matrix, in the float vector data the array holds; nothing when it holds
  // blend weights.
  virtual void applyTransform(const Math::igMatrix44f& matrix);

  // A new reference, or null.
  Gfx::igVertexArray2* getVertexArray();

  Gfx::igVertexArray2* _vertexArray;
  Gfx::igIndexArray* _indexArray;
  Gfx::igPrimLengthArray* _stripLengths;
  Gfx::IG_GFX_DRAW _primType;
  unsigned int _numPrims;
  unsigned int _offset;
  unsigned int _unitID;
  bool _drawState;
  bool _cacheDirty;
};

}  // namespace Gap::Attrs
