// A render target, off-screen or visible, that owns its context handle:
// made on the first enabled apply (sized like the current destination
// unless autonomous, or borrowed from it), given back on release. The
// set-render-destination attribute makes one current; for a texture target
// it also prepares the texture that receives the rendering.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Attrs {

class igTextureAttr;

// How a destination is made.
enum RENDERDESTINATION_CREATE_MODE : int {
  // Sized like the current destination.
  RENDERDESTINATION_CREATE_MODE_INHERIT = 0,
  // Sized by its own fields.
  RENDERDESTINATION_CREATE_MODE_AUTONOMOUS = 1,
  // The current destination itself, borrowed: never destroyed.
  RENDERDESTINATION_CREATE_MODE_USE_DEFAULT = 2,
};

// Where the texture of a texture destination comes from.
enum RENDERDESTINATION_TEXTURE_CREATE_MODE : int {
  // Made by the context when the texture has no handle.
  RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE = 0,
  // Only a texture that already has a handle receives the rendering.
  RENDERDESTINATION_TEXTURE_CREATE_MODE_USE_SPECIFIED = 1,
};

class igRenderDestinationAttr : public igVisualAttribute {
  IG_DECLARE_META(igRenderDestinationAttr)

 public:
  // When enabled: remembers the current destination and, without a handle
  // yet, makes or borrows one; the context becomes the owner.
  void apply(Gfx::igVisualContext* context) override;
  // Takes the current destination: its handle, size and bit counts.
  void capture(Gfx::igVisualContext* context) override;
  // Destroys an owned handle in its context; a borrowed one is left alone.
  void releaseResources() override;
  void configure(Gfx::igVisualContext* context) override;
  void userRelease() override;

  // Type, width, height, colour, alpha, depth and stencil bits.
  void setDescription(const int32_t* description);

  static Core::igMetaEnum* getRENDERDESTINATION_CREATE_MODEMetaEnum();
  static Core::igMetaEnum* getRENDERDESTINATION_TEXTURE_CREATE_MODEMetaEnum();

  RENDERDESTINATION_CREATE_MODE _iCreateMode;
  RENDERDESTINATION_TEXTURE_CREATE_MODE _iTexCreateMode;
  int _iRDHandle;
  // False makes creation do nothing.
  bool _bEnabled;
  // The destination that was current at the last creation attempt.
  int _iPrevRDHandle;
  // The texture receiving a texture destination.
  igTextureAttr* _pTex;
  Gfx::IG_GFX_RENDERDESTINATION_TYPE _iType;
  int _iSizeX;
  int _iSizeY;
  int _iColorBitCount;
  int _iAlphaBitCount;
  int _iDepthBitCount;
  int _iStencilBitCount;
  // The owning context; copies share it.
  Gfx::igVisualContext* _vc;
};

class igSetRenderDestinationAttr : public igVisualAttribute {
  IG_DECLARE_META(igSetRenderDestinationAttr)

 public:
  // Makes the destination current (creating it first when it has no
  // handle); a texture destination is bound to its texture instead.
  void apply(Gfx::igVisualContext* context) override;
  // Captures into the destination attribute, made first when there is none.
  void capture(Gfx::igVisualContext* context) override;
  void releaseResources() override;
  void configure(Gfx::igVisualContext* context) override;
  // Releases the destination's resources only when no other holder keeps
  // the destination.
  void userRelease() override;

  igRenderDestinationAttr* _pRDAttr;
};

}  // namespace Gap::Attrs
