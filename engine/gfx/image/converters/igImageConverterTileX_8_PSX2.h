// The converter of TILED_X_8_PSX2 images (X_8 indices in PSX2 pages): a target
// only; nothing untiles them.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterTileX_8_PSX2 : public igImageConverter {
  IG_DECLARE_META(igImageConverterTileX_8_PSX2)

 public:
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
  bool hasClut() override;
};

}  // namespace Gap::Gfx
