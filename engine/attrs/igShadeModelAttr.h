// Flat or smooth shading.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igShadeModelAttr : public igVisualAttribute {
  IG_DECLARE_META(igShadeModelAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the mode byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setMode(Gfx::IG_GFX_SHADING_MODE mode);

  Gfx::IG_GFX_SHADING_MODE _mode;
};

}  // namespace Gap::Attrs
