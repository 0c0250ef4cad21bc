// The console's rendering context. Until its display set-up exists it has no
// render destination: it makes none and reports none.
#pragma once

#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

class igPSPVisualContext : public igVisualContext {
  IG_DECLARE_META(igPSPVisualContext)

 public:
  // 1: no render destination exists.
  int configure(void* mode) override;
  // -1: no render destination is made.
  int createRenderDestination(const RenderDestinationDesc* description) override;
  // -1: there is no current render destination.
  int getRenderDestination() override;
  // Writes nothing: no destination has a size.
  void getRenderDestinationSize(int handle, int* width, int* height) override;
};

}  // namespace Gap::Gfx
