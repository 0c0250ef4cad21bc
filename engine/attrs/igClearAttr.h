// The clear values (colour, depth, stencil) and, when `_clearMode` names
// buffers, a clear of the render destination.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/math/igVec4f.h"

namespace Gap::Attrs {

class igClearAttr : public igVisualAttribute {
  IG_DECLARE_META(igClearAttr)

 public:
  // What `_clearMode` clears.
  enum : uint32_t { kClearColor = 1, kClearDepth = 2, kClearStencil = 4 };

  void apply(Gfx::igVisualContext* context) override;
  // Takes the context's clear values; `_color` keeps its old value.
  void capture(Gfx::igVisualContext* context) override;

  void userInitialize(bool fromFile) override;
  void userResolve() override;

  // `_colorPacked` and `_depthF` from `_color` and `_depth`.
  void repack();

  uint32_t _clearMode;
  Math::igVec4f _color;
  Math::igVec4f _accum;
  alignas(8) double _depth;
  uint32_t _stencil;
  uint32_t _colorPacked;
  float _depthF;
};

}  // namespace Gap::Attrs
