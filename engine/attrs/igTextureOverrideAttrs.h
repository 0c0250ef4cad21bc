// Platform-wide texture overrides: a global wrap and a global filter, set
// for the attribute's cached unit (this platform's context ignores both),
// and an addressing switch that only display lists carry.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igTextureWrapAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureWrapAttr)

 public:
  // setGlobalTextureWrap(_wrapU, _wrapV, cached unit).
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_TEXTURE_WRAP _wrapU;
  Gfx::IG_GFX_TEXTURE_WRAP _wrapV;
};

class igTextureFilterAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureFilterAttr)

 public:
  // setGlobalTextureFilter(_minificationFilter, _magnificationFilter,
  // cached unit): minification first.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_TEXTURE_FILTER _magnificationFilter;
  Gfx::IG_GFX_TEXTURE_FILTER _minificationFilter;
};

// Applies and captures nothing. Its record (the enabled byte and the wrap)
// exists only in ATTRIBUTE mode, where replay skips it; no other mode can
// compile it.
class igTextureAddressModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igTextureAddressModeAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
  Gfx::IG_GFX_TEXTURE_WRAP _wrapS;
};

}  // namespace Gap::Attrs
