// The converter of RGBA_4444_16 images (red in bits 0-3, green 4-7, blue 8-11,
// alpha 12-15): converts into RGBA_8888_32.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgba_4444_16 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgba_4444_16)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
