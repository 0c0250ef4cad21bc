// Tells the rendering context the current view (camera) matrix, which it
// keeps as a hint and inverts on demand.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {

class igViewMatrixHintAttr : public igVisualAttribute {
  IG_DECLARE_META(igViewMatrixHintAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  virtual void setMatrix(const Math::igMatrix44f& m);

  alignas(16) Math::igMatrix44f _m;
};

}  // namespace Gap::Attrs
