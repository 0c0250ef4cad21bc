// The console's context extensions, created in place of their generic
// classes.
#pragma once

#include "engine/gfx/igContextExtensions.h"

namespace Gap::Gfx {

class igPSPBlendEquationExt : public igBlendEquationExt {
  IG_DECLARE_META(igPSPBlendEquationExt)
};

class igPSPDecalExt : public igDecalExt {
  IG_DECLARE_META(igPSPDecalExt)
};

class igPSPDisableExt : public igDisableExt {
  IG_DECLARE_META(igPSPDisableExt)
};

class igPSPMultiTextureExt : public igMultiTextureExt {
  IG_DECLARE_META(igPSPMultiTextureExt)
};

}  // namespace Gap::Gfx
