// Fog: its parameters, and fog on or off.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igFogAttr : public igVisualAttribute {
  IG_DECLARE_META(igFogAttr)

 public:
  // Mode, density, colour, near and far, in that order.
  void apply(Gfx::igVisualContext* context) override;
  // Mode, density, colour, far and near, in that order.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: near, far, density, colour, then the mode byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  Gfx::IG_GFX_FOG_MODE _mode;
  float _nearVal;
  float _farVal;
  float _density;
  Math::igVec4f _color;
};

class igFogStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igFogStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's fog state through setEnabled.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
