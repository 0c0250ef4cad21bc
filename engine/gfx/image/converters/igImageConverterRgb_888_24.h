// The converter of RGB_888_24 images (bytes R, G, B): converts into
// RGBA_8888_32 and RGB_565_16.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgb_888_24 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgb_888_24)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
