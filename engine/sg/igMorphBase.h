// The older morph data: a base vertex array and, per target, the displaced
// positions and normals of the vertices that move.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igIntListList;
class igUnsignedIntList;
}  // namespace Gap::Core
namespace Gap::Math {
class igVec3fListList;
}  // namespace Gap::Math
namespace Gap::Gfx {
class igIndexArray;
class igPrimLengthArray;
class igVertexArray2;
}  // namespace Gap::Gfx

namespace Gap::Sg {

class igMorphBase : public Core::igObject {
  IG_DECLARE_META(igMorphBase)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  // Sets `_primType`, `_numPrims` and `_offset`; line strips, triangle strips
  // and fans get `_stripLengths` (made when absent) sized for the strips.
  virtual void setPrimitives(Gfx::IG_GFX_DRAW type, unsigned int count, unsigned int offset);
  // One strip's length, through `_stripLengths` (nothing, or 0, without it or
  // for a strip beyond its strips).
  virtual void setStripLength(unsigned int strip, unsigned int length);
  virtual unsigned int getStripLength(unsigned int strip);

  // Reflected fields, after igObject's.
  // Base vertices.
  Gfx::igVertexArray2* _vertexArray;
  Gfx::igIndexArray* _indexArray;
  int _vertCount;
  // Number of targets.
  int _coefCount;
  // Per target: position displacements and the indices of the displaced
  // vertices, then the same for normals.
  Math::igVec3fListList* _posDispList;
  Core::igIntListList* _posIndexList;
  Math::igVec3fListList* _normDispList;
  Core::igIntListList* _normIndexList;
  Gfx::IG_GFX_DRAW _primType;
  unsigned int _numPrims;
  unsigned int _offset;
  Core::igUnsignedIntList* _primLengths;
  Gfx::igPrimLengthArray* _stripLengths;
};

}  // namespace Gap::Sg
