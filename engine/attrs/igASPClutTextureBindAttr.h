// The colour-lookup table (CLUT) texture of the extended pipeline. Pure data here: apply and
// capture do nothing, and the texture is neither created nor released
// through it; a display list keeps the attribute behind a pointer record in
// ATTRIBUTE mode and leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igTextureAttr;

class igASPClutTextureBindAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPClutTextureBindAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  void releaseResources() override;
  void configure(Gfx::igVisualContext* context) override;

  igTextureAttr* _texture;
};

}  // namespace Gap::Attrs
