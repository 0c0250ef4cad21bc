// Vertex blend (skinning) matrix sets handed to the context whole: a plain
// set, and a palette with bone indices. Both own their blocks.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

class igBlendMatricesAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendMatricesAttr)

 public:
  // setBlendMatrices with the matrices in use (those the block holds).
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext*) override {}
  // Inline record in every mode: the count, padding to a 16-byte address,
  // the matrices.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  // 20 + 64 per matrix in use.
  int getRecordSize(Gfx::igVisualContext* context) override;
  // After a file read: a capacity of 0 becomes the count in use.
  void userResolve() override;

  // The matrices in use that the block really holds: `_currentMatrixCount`,
  // fewer when a block read from a file is shorter.
  int usableMatrixCount();

  Math::igMatrix44f* _matrixCache;
  uint32_t _currentMatrixCount;
  uint32_t _matrixCacheCapacity;
};

class igBlendMatrixPaletteAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendMatrixPaletteAttr)

 public:
  // As igBlendMatricesAttr; the indices are carried, not sent.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext*) override {}
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  int getRecordSize(Gfx::igVisualContext* context) override;
  void userResolve() override;

  int usableMatrixCount();

  Math::igMatrix44f* _matrixCache;
  uint32_t* _matrixIndices;
  uint32_t _currentMatrixCount;
  uint32_t _capacity;
};

}  // namespace Gap::Attrs
