// Parallax-map settings of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igASPParallaxMapAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPParallaxMapAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  virtual void setParallax(int sourceStage, float stride);
  virtual void getParallax(float& stride, int& sourceStage);

  bool _state;
  int _sourceStage;
  float _stride;
};

}  // namespace Gap::Attrs
