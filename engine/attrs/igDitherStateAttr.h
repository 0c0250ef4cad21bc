// Dithering on or off, with the console's 4 x 4 dither matrix.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igDitherStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igDitherStateAttr)

 public:
  // The matrix (console context only), then the dither state.
  void apply(Gfx::igVisualContext* context) override;
  // The console context's matrix (other contexts keep none, so `_matrix`
  // stays), then the dither state through setEnabled.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record aligned to 8: the matrix, low word first, then the
  // enabled byte. Replay steps over it.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);
  virtual void setMatrix(uint64_t matrix);

  bool _enabled;
  // Four 16-bit rows, row 0 in the low bits, each as the graphics engine's
  // dither-row command takes it.
  alignas(8) uint64_t _matrix;
};

}  // namespace Gap::Attrs
