// The converter of TILED_RGBA_5553_16_GAMECUBE images (16-bit words in 4 x 4
// tiles; bit 15 set: 5-bit R, G, B; clear: 4-bit R, G, B and 3-bit alpha): a
// target only.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterTileRgba_5553_16_GAMECUBE : public igImageConverter {
  IG_DECLARE_META(igImageConverterTileRgba_5553_16_GAMECUBE)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
