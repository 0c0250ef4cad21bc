// Mesh expansion of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igASPExpandMeshAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPExpandMeshAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  float _size;
  bool _screenSpace;
};

}  // namespace Gap::Attrs
