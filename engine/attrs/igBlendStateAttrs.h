// The blending switch, and two blending switches that carry data only (they
// apply and capture nothing on this platform).
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igBlendStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

class igBlendingCorrectionStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendingCorrectionStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}

  bool _state;
};

class igBlendingControlStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendingControlStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}

  bool _state;
};

}  // namespace Gap::Attrs
