// The older morph node: geometry that draws a morphed copy of a morph base,
// optionally driven by a morph sequence.
#pragma once

#include "engine/sg/igGeometry.h"

namespace Gap::Core {
class igBitMask;
class igFloatList;
class igUnsignedCharList;
}  // namespace Gap::Core
namespace Gap::Gfx {
class igVertexArray2;
}  // namespace Gap::Gfx

namespace Gap::Sg {

class igMorphBase;
class igMorphSequence;

class igMorphInstance : public igGeometry {
  IG_DECLARE_META(igMorphInstance)

 public:
  // Reflected fields, after igGeometry's.
  igMorphBase* _base = nullptr;
  // Current coefficients, and those of the last morph.
  Core::igFloatList* _coef = nullptr;
  Core::igFloatList* _oldCoef = nullptr;
  Core::igUnsignedCharList* _coefSource = nullptr;
  // Vertices to recompute.
  Core::igBitMask* _dirty = nullptr;
  // The morphed vertex array that is drawn.
  Gfx::igVertexArray2* _morphVa = nullptr;
  igMorphSequence* _morphSeq = nullptr;
  igMorphBase* _privateBase = nullptr;
  // Normals to recompute.
  Core::igBitMask* _dirtyNormal = nullptr;
};

}  // namespace Gap::Sg
