// The converter of TILED_X_8_PSP images (X_8 indices in PSP tiles of 16 x 8
// pixels): untiles into X_8.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterTileX_8 : public igImageConverter {
  IG_DECLARE_META(igImageConverterTileX_8)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
  bool hasClut() override;
};

}  // namespace Gap::Gfx
