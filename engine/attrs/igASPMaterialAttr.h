// The extended pipeline's material. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igASPMaterialAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPMaterialAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_MATERIAL_COMPONENT_ASP _diffuseColorSelector;
  Math::igVec4f _diffuse;
  float _diffuseAttenuation;
  float _specularPower;
  Gfx::IG_GFX_MATERIAL_COMPONENT_ASP _specularColorSelector;
  Math::igVec4f _specular;
  Math::igVec4f _emission;
};

}  // namespace Gap::Attrs
