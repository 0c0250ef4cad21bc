// Sway of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec3f.h"

namespace Gap::Attrs {

class igASPSwayAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPSwayAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Math::igVec3f _direction;
  float _intensity;
  float _cycle;
  float _phase;
};

}  // namespace Gap::Attrs
