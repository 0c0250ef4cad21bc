// Small state attributes that set nothing on this platform: files keep their
// values. The multi-pass attribute records its pass count into
// attribute-mode display lists; the normal-normalisation attribute captures
// the context's switch; a captured line width is always 1.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igMultiPassStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igMultiPassStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // ATTRIBUTE mode: an inline record of the pass count, which replay skips.
  // Any other mode fails, so the list does not compile.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setNumPasses(int numPasses);

  int _numPasses;
};

class igMultiSampleStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igMultiSampleStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}

  bool _enabled;
};

class igNormalizeNormalsStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igNormalizeNormalsStateAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext* context) override;

  bool _enabled;
};

class igLineWidthAttr : public igVisualAttribute {
  IG_DECLARE_META(igLineWidthAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  // Lines are one pixel wide here, whatever the context.
  void capture(Gfx::igVisualContext* context) override;

  float _width;
};

}  // namespace Gap::Attrs
