// The scissor rectangle, and whether the scissor follows the viewport.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igScissorAttr : public igVisualAttribute {
  IG_DECLARE_META(igScissorAttr)

 public:
  // Sets the rectangle whatever `_enb` says.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // An inline record of the rectangle in every compile mode; `_enb` is not
  // recorded.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setScissor(int x, int y, int width, int height);

  // Kept and saved; apply does not read it.
  bool _enb;
  int _x;
  int _y;
  int _w;
  int _h;
};

class igScissorTypeAttr : public igVisualAttribute {
  IG_DECLARE_META(igScissorTypeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // An inline record of the type byte in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  Gfx::IG_GFX_SCISSOR_TYPE _type;
};

}  // namespace Gap::Attrs
