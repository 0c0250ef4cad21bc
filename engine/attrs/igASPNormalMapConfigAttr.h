// Normal-map axes and tangent flags of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igASPNormalMapConfigAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPNormalMapConfigAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  virtual void setLocalBaseAxes(Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP r, Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP g,
                                Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP b);
  virtual void getLocalBaseAxes(Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP& r, Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP& g,
                                Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP& b);
  virtual void setTangentFlags(bool swapComponent, bool flipTangent, bool flipBinormal);
  virtual void getTangentFlags(bool& swapComponent, bool& flipTangent, bool& flipBinormal);

  Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP _localBaseAxisR;
  Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP _localBaseAxisG;
  Gfx::IG_GFX_NORMALMAP_BASE_AXIS_ASP _localBaseAxisB;
  bool _tangentSwapComponent;
  bool _tangentFlipTangent;
  bool _tangentFlipBinormal;
};

}  // namespace Gap::Attrs
