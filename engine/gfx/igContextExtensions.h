// The generic context extensions: optional features a rendering context
// hands out by class name. Each is abstract; the platform's class stands in
// for those the platform has (creating one of the others yields nothing).
// Their operations and fields arrive with the rendering context.
#pragma once

#include "engine/core/object/igContextExt.h"

namespace Gap::Gfx {

class igBlendEquationExt : public Core::igContextExt {
  IG_DECLARE_META(igBlendEquationExt)
};

class igDecalExt : public Core::igContextExt {
  IG_DECLARE_META(igDecalExt)
};

class igDisableExt : public Core::igContextExt {
  IG_DECLARE_META(igDisableExt)
};

class igLineWidthExt : public Core::igContextExt {
  IG_DECLARE_META(igLineWidthExt)
};

class igMultiTextureExt : public Core::igContextExt {
  IG_DECLARE_META(igMultiTextureExt)
};

class igScissorExt : public Core::igContextExt {
  IG_DECLARE_META(igScissorExt)
};

class igUserUCodeExt : public Core::igContextExt {
  IG_DECLARE_META(igUserUCodeExt)
};

}  // namespace Gap::Gfx
