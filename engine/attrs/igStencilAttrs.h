// The stencil test: its reference, function, masks and operations, and the
// switch that turns it on or off.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igStencilFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igStencilFunctionAttr)

 public:
  // Operations, reference, function, then the read mask as the context's
  // stencil mask; the write mask is kept and recorded, never handed over.
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's reference and function; masks and operations stay.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record, aligned to 4: reference, read mask, write mask, then the
  // function, fail, depth-pass and depth-fail bytes.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void getOperations(Gfx::IG_GFX_STENCIL_OPERATION& fail, Gfx::IG_GFX_STENCIL_OPERATION& depthPass,
                             Gfx::IG_GFX_STENCIL_OPERATION& depthFail);
  virtual void setReference(uint32_t reference);
  virtual uint32_t getReference();
  virtual void setFunction(Gfx::IG_GFX_STENCIL_FUNCTION function);
  virtual void setOperations(Gfx::IG_GFX_STENCIL_OPERATION fail, Gfx::IG_GFX_STENCIL_OPERATION depthPass,
                             Gfx::IG_GFX_STENCIL_OPERATION depthFail);
  virtual void setReadMask(uint32_t mask);
  virtual void setWriteMask(uint32_t mask);

  uint32_t _refVal;
  Gfx::IG_GFX_STENCIL_FUNCTION _func;
  uint32_t _writeMask;
  uint32_t _readMask;
  Gfx::IG_GFX_STENCIL_OPERATION _stenFailOp;
  Gfx::IG_GFX_STENCIL_OPERATION _stenPassZPassOp;
  Gfx::IG_GFX_STENCIL_OPERATION _stenPassZFailOp;
};

class igStencilStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igStencilStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
