// Curved-surface patches: the patch attribute draws one patch from its
// control vertices; the tessellation attribute sets how finely patches are
// divided.
#pragma once

#include <cstdint>

#include "engine/attrs/igDrawableAttr.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {
class igVertexArray;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igPatchAttr : public igDrawableAttr {
  IG_DECLARE_META(igPatchAttr)

 public:
  // Binds `_vertexArray`, then draws the patch; nothing is drawn without an
  // array holding at least `_cvertsU` x `_cvertsV` control vertices.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext*) override {}

  Gfx::igVertexArray* _vertexArray;
  Gfx::IG_GFX_DRAW_PATCH _primType;
  int _cvertsU;  // control vertices in u
  int _cvertsV;  // control vertices in v
  uint32_t _splineFlags;
};

class igPatchTesselationAttr : public igVisualAttribute {
  IG_DECLARE_META(igPatchTesselationAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  int _divU;
  int _divV;
};

}  // namespace Gap::Attrs
