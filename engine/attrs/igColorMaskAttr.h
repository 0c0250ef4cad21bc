// Which colour channels drawing writes.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igColorMaskAttr : public igVisualAttribute {
  IG_DECLARE_META(igColorMaskAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  // Changes the fields only; the context learns of the new mask at the next apply.
  virtual void setMask(bool red, bool green, bool blue, bool alpha);

  bool _red;
  bool _green;
  bool _blue;
  bool _alpha;
  // Registered as a field, but read by none of this class's methods.
  uint32_t _unused;
};

}  // namespace Gap::Attrs
