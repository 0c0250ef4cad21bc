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
  // Fails without the render texture. Gives the texture a main image when
  // it has none, lets the destination and the texture release their device
  // resources, and sets up the destination (a texture target of `_width` x
  // `_height`, `_colorBits` and `_depthBits`), its viewport, the image's
  // size and format (RGBA_8888_32 from 32 colour bits, else RGB_565_16) and
  // the binding that selects the destination.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Draws the shader's children into the texture, in a compound package
  // drawn before the frame's others, after the optional clear; answers the
  // children's result.
  int apply(igTraversal* traversal, igSimpleShader* shader) override;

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
