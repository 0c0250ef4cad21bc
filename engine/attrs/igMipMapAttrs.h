// Mip-map level selection. The mip-map attribute sets the console context's
// level slope and bias; the parameters attribute only carries its values.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igMipMapAttr : public igVisualAttribute {
  IG_DECLARE_META(igMipMapAttr)

 public:
  // The bias, then the slope; nothing on a context other than the console's.
  void apply(Gfx::igVisualContext* context) override;
  // The console context's kept bias and slope; another context leaves both.
  void capture(Gfx::igVisualContext* context) override;
  // Inline record, aligned to 4: the slope, then the bias.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  int _l;         // kept and saved; no operation reads it
  float _k;       // level slope
  float _offset;  // level bias
};

class igMipMapParametersAttr : public igVisualAttribute {
  IG_DECLARE_META(igMipMapParametersAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // After a file read the cached unit is `_unitID`, as when the field is
  // set through reflection.
  void userResolve() override;

  int _unitID;
  int _maxAnisotropy;
  int _maxMipMapLevel;
  float _lodBias;
};

}  // namespace Gap::Attrs
