// The converter of RGB_565_16 images (red in bits 0-4, green 5-10, blue 11-15):
// converts into RGB_888_24 only, so it has no way to RGBA_8888_32.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgb_565_16 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgb_565_16)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
