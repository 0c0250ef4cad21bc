// The region of a macro texture, kept for files; nothing is applied. The
// integer form records into attribute-mode display lists only (replay skips
// it); the float form never records, so a list holding it never compiles.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igMacroTextureRegionAttr : public igVisualAttribute {
  IG_DECLARE_META(igMacroTextureRegionAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // ATTRIBUTE mode: an inline record, aligned to 4, of minimum U, maximum U,
  // minimum V, maximum V. Any other mode fails.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  uint32_t _minU;
  uint32_t _minV;
  uint32_t _maxU;
  uint32_t _maxV;
};

class igMacroTextureRegionAttr1_5 : public igVisualAttribute {
  IG_DECLARE_META(igMacroTextureRegionAttr1_5)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Always fails.
  bool recordToDisplayList(igDisplayListWriter*) override { return false; }

  float _minU;
  float _minV;
  float _maxU;
  float _maxV;
};

}  // namespace Gap::Attrs
