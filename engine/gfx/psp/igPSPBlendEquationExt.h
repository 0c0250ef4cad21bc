// The console's blend-equation extension: hands the equation to the
// context's blend state.
#pragma once

#include "engine/gfx/igContextExtensions.h"

namespace Gap::Gfx {

class igPSPVisualContext;

class igPSPBlendEquationExt : public igBlendEquationExt {
  IG_DECLARE_META(igPSPBlendEquationExt)

 public:
  // Binds the first non-null context and keeps it.
  void attach(Core::igContext* context) override;
  // Nothing without a context.
  void apply() override;

  // Reflected field: the context that created the extension (not counted).
  igPSPVisualContext* _context;
};

}  // namespace Gap::Gfx
