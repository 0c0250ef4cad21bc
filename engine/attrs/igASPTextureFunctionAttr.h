// Texture functions of the extended pipeline's three stages. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igASPTextureFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPTextureFunctionAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_COLOR_TEXTURE_FUNCTION_ASP _colorStageFunction;
  Gfx::IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_ASP _utilColorStageFunction;
  Gfx::IG_GFX_NORMALMAP_TYPE_ASP _normalMapStageType;
};

}  // namespace Gap::Attrs
