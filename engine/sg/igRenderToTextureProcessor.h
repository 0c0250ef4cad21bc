// Rendering into a texture: the shader's children are drawn into a render
// destination bound to a texture instead of the screen.
#pragma once

#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igClearAttr;
class igRenderDestinationAttr;
class igSetRenderDestinationAttr;
class igTextureAttr;
class igViewportAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igRenderToTextureProcessor : public igShaderProcessor {
  IG_DECLARE_META(igRenderToTextureProcessor)

 public:
  // Reflected fields, in order.
  Attrs::igTextureAttr* _renderTexture;  // the texture drawn into
  Attrs::igClearAttr* _clearAttr;        // optional clear of the target
  int _width;
  int _height;
  int _colorBits;  // 32 or more: RGBA 8888, else RGB 565
  int _depthBits;
  Attrs::igSetRenderDestinationAttr* _renderDestinationBind;  // made with the owner; run-time
  Attrs::igRenderDestinationAttr* _renderDestination;         // made with the owner; run-time
  Attrs::igViewportAttr* _renderDestinationViewport;          // made with the owner; run-time
};

}  // namespace Gap::Sg
