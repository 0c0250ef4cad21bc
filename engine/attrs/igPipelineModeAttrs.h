// The rendering pipeline the context runs: the whole pipeline, or only its
// pixel part.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igPipelineModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igPipelineModeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_PIPELINE_MODE _pipelineMode;
};

class igPixelPipelineModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igPixelPipelineModeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_PIXEL_PIPELINE_MODE _pipelineMode;
};

}  // namespace Gap::Attrs
