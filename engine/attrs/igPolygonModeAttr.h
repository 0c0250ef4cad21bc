// How polygons are drawn: filled, as lines or as points.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igPolygonModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igPolygonModeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // An inline record of the mode byte in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setMode(Gfx::IG_GFX_RENDER_MODE mode);

  Gfx::IG_GFX_RENDER_MODE _mode;
};

}  // namespace Gap::Attrs
