// The converter of TILED_X_4_PSP images (X_4 indices in PSP tiles of 32 x 8
// pixels): untiles into X_4.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterTileX_4 : public igImageConverter {
  IG_DECLARE_META(igImageConverterTileX_4)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
  bool hasClut() override;
};

}  // namespace Gap::Gfx
