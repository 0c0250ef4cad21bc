// Switching one light on or off, and lighting as a whole.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igLightAttr;

// Refers to the light it switches; never shared, since the light it holds
// owns a context handle.
class igLightStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igLightStateAttr)

 public:
  // Applies a light that has no handle yet (which creates it), then
  // switches it, counting a switch-on. Nothing without a light, or when the
  // context could not create it.
  void apply(Gfx::igVisualContext* context) override;
  // Takes the state of the light's handle through setEnabled; nothing
  // without a light.
  void capture(Gfx::igVisualContext* context) override;
  // Configures the light.
  void configure(Gfx::igVisualContext* context) override;
  // Inline record aligned to 4: the light's handle, then the enabled byte;
  // the attribute stays in the list, which keeps its light. A light without
  // a handle has nothing to record: a pointer record in ATTRIBUTE mode (its
  // apply tries again to create the light), nothing in the other modes.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  igLightAttr* _light;
  bool _enabled;
  Core::igObject* _internal;
};

class igLightingStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igLightingStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's lighting state through setEnabled.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record: the enabled byte, 0 or 1.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setEnabled(bool enabled);

  bool _enabled;
};

}  // namespace Gap::Attrs
