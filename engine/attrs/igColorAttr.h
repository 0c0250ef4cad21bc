// The current colour: kept as floats and as the packed word (alpha in the top
// byte, then blue, green, red) that the rendering context receives.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igColorAttr : public igVisualAttribute {
  IG_DECLARE_META(igColorAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's packed colour; `_color` keeps its old value.
  void capture(Gfx::igVisualContext* context) override;
  // An inline colour record in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  // Sets `_color` and repacks `_colorPacked`.
  virtual void setColor(float red, float green, float blue, float alpha);

  void userInitialize(bool fromFile) override;
  void userResolve() override;

  // `_colorPacked` = `_color` packed.
  void repack();

  Math::igVec4f _color;
  uint32_t _colorPacked;
};

}  // namespace Gap::Attrs
