// The older morph node: geometry that draws a morphed copy of a morph base,
// optionally driven by a morph sequence.
#pragma once

#include <cstdint>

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
  // Takes the base: the morphed array becomes a deep copy of its vertices,
  // the coefficient lists get one 0 per target, and the node's only
  // attribute becomes a geometry attribute drawing the morphed array with
  // the base's indices and primitives.
  void setBase(igMorphBase* base);
  // Per frame: the sequence (when set) gives the coefficients at `time`
  // (ns), then the morphed array is blended.
  void update(int64_t time);
  // When some coefficient changed since the last blend: every vertex (and
  // normal) that a target whose coefficient is or was non-zero moves becomes
  // base + the sum of coefficient x displacement over the non-zero targets.
  // Indices outside the arrays and displacements missing from a list shorter
  // than its indices are skipped; moved normals are normalised.
  void blend();
  // Makes the coefficient lists (`count` zeros) when absent; true when some
  // coefficient differs from its value at the last blend.
  bool coefficientsChanged(int count);

  // Bakes the matrix into a private copy of the base (made on first use,
  // the shared base is let go): the drawn positions move as points, position
  // displacements by the 3 x 3 part, normals and their displacements by the
  // inverse transpose; then the morphed copy is rebuilt from it.
  void applyTransform(const Math::igMatrix44f& matrix) override;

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
