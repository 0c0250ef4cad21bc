// The viewport rectangle and depth range of the rendering context.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Gfx {
class igScissorExt;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igViewportAttr : public igVisualAttribute {
  IG_DECLARE_META(igViewportAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record in every mode, aligned to 4: x, y, width, height, near,
  // far.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setViewport(int x, int y, int width, int height, float nearZ, float farZ);

  int _x;
  int _y;
  int _w;
  int _h;
  // Shared by copies; no operation uses it.
  Gfx::igScissorExt* _scissorExt;
  float _nearZ;
  float _farZ;
};

}  // namespace Gap::Attrs
