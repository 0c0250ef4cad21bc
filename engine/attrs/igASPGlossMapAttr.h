// Gloss-map settings of the extended pipeline. Pure data here: apply and capture do nothing; a display
// list keeps the attribute behind a pointer record in ATTRIBUTE mode and
// leaves it out otherwise.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igASPGlossMapAttr : public igVisualAttribute {
  IG_DECLARE_META(igASPGlossMapAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  virtual void setSourceStage(int sourceStage);
  virtual void getSourceStage(int& sourceStage);

  bool _state;
  int _sourceStage;
};

}  // namespace Gap::Attrs
