// Copies a region of a render destination (the current one, or a render
// destination attribute's) into a texture or an image.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igImage;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igRenderDestinationAttr;
class igTextureAttr;

class igCopyRenderDestinationAttr : public igVisualAttribute {
  IG_DECLARE_META(igCopyRenderDestinationAttr)

 public:
  enum CopyType : int {
    NOT_SET = 0,
    FROM_RENDERDESTINATION_TO_TEXTURE = 1,
    FROM_RENDERDESTINATION_TO_MEMORY = 2,
    FROM_RENDERDESTINATION_DEPTH_TO_TEXTURE = 3,
    FROM_RENDERDESTINATION_DEPTH_TO_MEMORY = 4,
  };

  // The copy `_copyType` names: to the texture (created first when it has
  // no handle yet) or to the image; a copy without its target is skipped.
  // The depth copies and NOT_SET do nothing.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  static Core::igMetaEnum* getCopyTypeMetaEnum();

  CopyType _copyType;
  // The source; null: the context's current render destination.
  igRenderDestinationAttr* _pRDAttr;
  // The target of a copy to memory.
  Gfx::igImage* _pImage;
  // The target of a copy to a texture.
  igTextureAttr* _pTextureAttr;
  int _sourceX;
  int _sourceY;
  int _destinationX;
  int _destinationY;
  int _sizeW;
  int _sizeH;
};

}  // namespace Gap::Attrs
