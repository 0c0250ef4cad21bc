// Alpha test on or off.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igAlphaStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igAlphaStateAttr)

 public:
  // setAlphaTestState(_enabled).
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's alpha-test state through setEnabled, so a subclass
  // that overrides the setter sees captured values too.
  void capture(Gfx::igVisualContext* context) override;
  // An inline alpha-state record in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
