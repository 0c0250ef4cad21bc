// The console's multitexture extension: the console has one texture stage,
// so only a stage's function reaches the context (as unit 0's texture
// function).
#pragma once

#include "engine/gfx/igContextExtensions.h"

namespace Gap::Gfx {

class igPSPVisualContext;

class igPSPMultiTextureExt : public igMultiTextureExt {
  IG_DECLARE_META(igPSPMultiTextureExt)

 public:
  void attach(Core::igContext* context) override;
  // Nothing: there is one stage.
  void setStageType(int stage, int functionType, int stageType) override;
  // Unit 0's texture function becomes `function`, whatever the stage and
  // function type; nothing without a context.
  void setStageFunction(int stage, int functionType, int function) override;
  // Nothing: there is one stage.
  void setStageArgument(int stage, int functionType, int argumentIndex, int argument, int modifier) override;

  // Reflected field: the context that created the extension (not counted).
  igPSPVisualContext* _context;
};

}  // namespace Gap::Gfx
