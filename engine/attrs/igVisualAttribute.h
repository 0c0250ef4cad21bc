// The base of every visual attribute: applies its state to a rendering
// context and captures the context's state back into itself.
#pragma once

#include "engine/attrs/igAttr.h"

namespace Gap::Attrs {

class igVisualAttribute : public igAttr {
  IG_DECLARE_META(igVisualAttribute)

 public:
  void apply(Gfx::igVisualContext* context) override = 0;
  void capture(Gfx::igVisualContext* context) override = 0;
};

}  // namespace Gap::Attrs
