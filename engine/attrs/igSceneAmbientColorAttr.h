// The ambient light of the whole scene.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igSceneAmbientColorAttr : public igVisualAttribute {
  IG_DECLARE_META(igSceneAmbientColorAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // An inline record of the colour in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setColor(const Math::igVec4f& color);

  Math::igVec4f _color;
};

}  // namespace Gap::Attrs
