// Environment-map settings of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igASPEnvMapAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPEnvMapAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  virtual void setFresnel(float r0, float r1);
  virtual void getFresnel(float& r0, float& r1);

  bool _fresnelState;
  Math::igVec4f _modifyColor;
  float _fresnelR0;
  float _fresnelR1;
};

}  // namespace Gap::Attrs
