// Draws a run of sprites of a sprite array through the rendering context.
#pragma once

#include "engine/attrs/igDrawableAttr.h"

namespace Gap::Gfx {
class igSpriteArray2;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igSpriteAttr2 : public igDrawableAttr {
  IG_DECLARE_META(igSpriteAttr2)

 public:
  // Sprites of the ring the sprite array builds when it configures itself:
  // two, so a draw never rewrites the vertices the previous one still reads.
  static constexpr int kSpriteRingCount = 2;
  // The build kind the sprite array is configured with.
  static constexpr int kSpriteConfigureMode = 2;

  // Nothing while `_drawState` is false or without a sprite array. Otherwise
  // configures an unconfigured array, binds it to the context, fixes
  // `_numPrims` -1 to the array's sprite count for good, and draws
  // `_numPrims` sprites from `_offset` through the context's sprite array.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext*) override {}
  // The sprite array builds its drawing form for the context.
  void configure(Gfx::igVisualContext* context) override;

  Gfx::igSpriteArray2* _spriteArray;
  int _numPrims;
  int _offset;
  bool _drawState;
};

}  // namespace Gap::Attrs
