// Hands a 64-bit time to the rendering context, which keeps it as its
// rendering time.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igTimeAttr : public igVisualAttribute {
  IG_DECLARE_META(igTimeAttr)

 public:
  // The context's `_renderingTime` becomes `_time`.
  void apply(Gfx::igVisualContext* context) override;
  // `_time` becomes the context's `_renderingTime`.
  void capture(Gfx::igVisualContext* context) override;

  alignas(8) int64_t _time;
};

}  // namespace Gap::Attrs
