// The engine's abstract rendering context: the one object through which the
// engine and the game talk to the graphics hardware. Created through its
// meta object, which yields the platform's class (igPSPVisualContext).
//
// Only the render-destination operations a window needs to open are here so
// far; the rest of the interface takes its place around them.
#pragma once

#include "engine/core/object/igContext.h"
#include "engine/gfx/context/RenderDestinationDesc.h"

namespace Gap::Gfx {

class igVisualContext : public Core::igContext {
  IG_DECLARE_META(igVisualContext)

 public:
  // The first rendering context created; null before any, and null again
  // once that context is released (a later context does not take its place).
  static igVisualContext* getDefault();

  // A context's construction records the first one as the default, its
  // release forgets it; platform contexts call these first.
  void userConstruct(bool fresh) override;
  void userRelease() override;

  // --- Virtual operations after igContext's ------------------------------
  // Builds the display and the main render destination from the current
  // destination: 0, or 1 when no render destination exists. `mode` is
  // handed on to the driver-database step.
  virtual int configure(void* mode) = 0;
  // A new render destination, which becomes current: its handle (-1 when
  // none could be made). The caller's block may carry words after the
  // description.
  virtual int createRenderDestination(const RenderDestinationDesc* description) = 0;
  // The current render destination's handle, -1 when there is none.
  virtual int getRenderDestination() = 0;
  // The destination's size in pixels.
  virtual void getRenderDestinationSize(int handle, int* width, int* height) = 0;

 private:
  static igVisualContext* _default;
  static bool _defaultChosen;
};

}  // namespace Gap::Gfx
