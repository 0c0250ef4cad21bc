// The converter of LA_44_8 images (luminance in bits 0-3, alpha in bits 4-7):
// converts into LA_88_16.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterLa_44_8 : public igImageConverter {
  IG_DECLARE_META(igImageConverterLa_44_8)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
