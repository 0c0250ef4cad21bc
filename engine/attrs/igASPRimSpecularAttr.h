// Rim specular of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igASPRimSpecularAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPRimSpecularAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  bool _state;
  Math::igVec4f _color;
  float _power;
  float _selfLuminous;
};

}  // namespace Gap::Attrs
