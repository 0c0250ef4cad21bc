// The generic context extensions: optional features a rendering context
// hands out by class name. Each is abstract; the platform's class stands in
// for those the platform has (asking for one of the others yields nothing).
// The operations are declared here and carried out by the platform classes.
#pragma once

#include "engine/core/object/igContextExt.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

// Sends a blend equation the generic rendering interface cannot name.
class igBlendEquationExt : public Core::igContextExt {
  IG_DECLARE_META(igBlendEquationExt)

 public:
  // Hands `_equation` to the context's blend state.
  virtual void apply() = 0;

  // Reflected field: an IG_GFX_BLENDING_EQUATION value.
  IG_GFX_BLENDING_EQUATION _equation;
};

// A depth offset that keeps decals in front of the surface they lie on.
class igDecalExt : public Core::igContextExt {
  IG_DECLARE_META(igDecalExt)

 public:
  // Stores the offset (in decal units) and hands it to the context.
  virtual void setDecalOffset(unsigned int offset) = 0;

  // Reflected field: the decal depth offset in units.
  unsigned int _decalOffset;
};

// Switches whole state groups off, by feature index, for every context.
class igDisableExt : public Core::igContextExt {
  IG_DECLARE_META(igDisableExt)

 public:
  // A feature without a flag is ignored.
  virtual void setDisableState(int feature, bool flag) = 0;
  // The feature's flag (0 or 1), or -1 for a feature without a flag.
  virtual int getDisableState(int feature) = 0;
};

class igLineWidthExt : public Core::igContextExt {
  IG_DECLARE_META(igLineWidthExt)

 public:
  // Reflected field: the line width.
  float _fWidth;
};

// Multitexture stage set-up (arguments: igMultiTextureEnums.h).
class igMultiTextureExt : public Core::igContextExt {
  IG_DECLARE_META(igMultiTextureExt)

 public:
  virtual void setStageType(int stage, int functionType, int stageType) = 0;
  virtual void setStageFunction(int stage, int functionType, int function) = 0;
  virtual void setStageArgument(int stage, int functionType, int argumentIndex, int argument, int modifier) = 0;
};

class igScissorExt : public Core::igContextExt {
  IG_DECLARE_META(igScissorExt)
};

class igUserUCodeExt : public Core::igContextExt {
  IG_DECLARE_META(igUserUCodeExt)
};

}  // namespace Gap::Gfx
