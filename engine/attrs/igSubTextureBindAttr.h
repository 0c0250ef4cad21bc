// A binding of a sub-rectangle of a texture with wrap modes of its own. This
// platform performs only the plain binding: the region and wraps are carried,
// not used.
#pragma once

#include "engine/attrs/igTextureBindAttr.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igSubTextureBindAttr : public igTextureBindAttr {
  IG_DECLARE_META(igSubTextureBindAttr)

 public:
  // Without a texture, nothing. A texture without handle is applied first;
  // then, when it has a handle, a plain bind. No statistic, parameters or
  // video buffer.
  void apply(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_TEXTURE_WRAP _wrapS;
  Gfx::IG_GFX_TEXTURE_WRAP _wrapT;
  unsigned int _minU;
  unsigned int _minV;
  unsigned int _maxU;
  unsigned int _maxV;
};

}  // namespace Gap::Attrs
