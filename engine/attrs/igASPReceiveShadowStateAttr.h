// Whether the extended pipeline lets a surface receive shadows. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igASPReceiveShadowStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPReceiveShadowStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  bool _state;
};

}  // namespace Gap::Attrs
