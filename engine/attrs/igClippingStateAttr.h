// Switches clipping against the view volume on or off.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igClippingStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igClippingStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // An inline clipping record in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
