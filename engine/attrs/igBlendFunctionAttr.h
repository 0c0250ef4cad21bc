// Framebuffer blend factors, and the blend equation, which reaches the
// context through its blend-equation extension: one capture fetches the
// extension and every blend-function attribute shares it until
// releaseResources or the last of them is released (the context that made it
// is held as long). Before that, apply leaves the equation alone.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igContextExtensions.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Attrs {

// Blend inputs of another console's blend unit; carried, not used here.
enum BLENDING_FUNCTION_COLOR_PSX2 : int {
  IG_BLENDING_COLOR_SOURCE = 0,
  IG_BLENDING_COLOR_DESTINATION = 1,
  IG_BLENDING_COLOR_ZERO = 2,
};
enum BLENDING_FUNCTION_ALPHA_PSX2 : int {
  IG_BLENDING_ALPHA_SOURCE = 0,
  IG_BLENDING_ALPHA_DESTINATION = 1,
  IG_BLENDING_ALPHA_FIX = 2,
};
Core::igMetaEnum* getMetaEnum_BLENDING_FUNCTION_COLOR_PSX2();
Core::igMetaEnum* getMetaEnum_BLENDING_FUNCTION_ALPHA_PSX2();

class igBlendFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igBlendFunctionAttr)

 public:
  // setBlendFunction(`_src`, `_dst`); then, once an extension is shared,
  // hands it `_eq` and lets it apply.
  void apply(Gfx::igVisualContext* context) override;
  // Stores the unit in `_blendStage` too.
  void setUnitID(short unit) override;
  // The context's factors through setSrc and setDst; fetches the shared
  // extension when none is held. `_eq` is not captured.
  void capture(Gfx::igVisualContext* context) override;
  // Drops the shared extension.
  void releaseResources() override;
  // Inline record in the context modes. In ATTRIBUTE mode nothing: answers
  // true and the attribute leaves the list.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setSrc(Gfx::IG_GFX_BLENDING_FUNCTION src);
  virtual void setDst(Gfx::IG_GFX_BLENDING_FUNCTION dst);

  // After a file read: the unit comes from `_blendStage`.
  void userResolve() override;
  // Drops the shared extension when no blend-function attribute is left.
  void userRelease() override;

  // The extension every blend-function attribute shares; null before a
  // capture found one.
  static Gfx::igBlendEquationExt* sharedExtension();

  Gfx::IG_GFX_BLENDING_FUNCTION _src;
  Gfx::IG_GFX_BLENDING_FUNCTION _dst;
  int _eq;
  Gfx::igBlendEquationExt* _blendEquationExt;
  uint8_t _blendConstant;
  int16_t _blendStage;
  float _blendConstantFloat;
  BLENDING_FUNCTION_COLOR_PSX2 _blendA;
  BLENDING_FUNCTION_COLOR_PSX2 _blendB;
  BLENDING_FUNCTION_ALPHA_PSX2 _blendC;
  BLENDING_FUNCTION_COLOR_PSX2 _blendD;
};

}  // namespace Gap::Attrs
