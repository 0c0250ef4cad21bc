// Texture-coordinate sources of the extended pipeline's three stages. Pure data here: apply and capture do nothing; a
// display list keeps the attribute behind a pointer record in ATTRIBUTE mode and leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igASPTextureCoordSourceAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPTextureCoordSourceAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  virtual void setColorStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex);
  virtual void getColorStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex);
  virtual void setUtilColorStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex);
  virtual void getUtilColorStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex);
  virtual void setNormalMapStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex);
  virtual void getNormalMapStage(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex);

  Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP _colorStageMode;
  int _colorCoordIndex;
  Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP _utilColorStageMode;
  int _utilColorCoordIndex;
  Gfx::IG_GFX_TEXTURE_COORD_SOURCE_ASP _normalMapStageMode;
  int _normalMapCoordIndex;
  float _refractScale;
};

}  // namespace Gap::Attrs
