// A colour-scaler switch that carries data only: applying it changes nothing.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igColorScalerStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igColorScalerStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  // An enumeration without named values.
  int32_t _state;
};

}  // namespace Gap::Attrs
