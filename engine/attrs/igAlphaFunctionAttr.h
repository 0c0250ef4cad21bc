// Alpha test function and reference.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Attrs {

class igAlphaFunctionAttr : public igVisualAttribute {
  IG_DECLARE_META(igAlphaFunctionAttr)

 public:
  // setAlphaFunction(_func), then setAlphaReference(_refValue).
  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's function and reference through setFunc and
  // setRefValue, so a subclass that overrides them sees captured values too.
  void capture(Gfx::igVisualContext* context) override;
  // An inline alpha-function record in every compile mode.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  virtual void setFunc(Gfx::IG_GFX_ALPHA_FUNCTION func);
  virtual void setRefValue(float refValue);

  Gfx::IG_GFX_ALPHA_FUNCTION _func;
  float _refValue;
};

}  // namespace Gap::Attrs
