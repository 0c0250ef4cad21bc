// The context's geometry mask.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igGeometryMaskAttr : public igVisualAttribute {
  IG_DECLARE_META(igGeometryMaskAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  // Handed to the context whole; capture overwrites it with whatever mask the context holds at
  // that moment.
  unsigned int _mask;
};

}  // namespace Gap::Attrs
