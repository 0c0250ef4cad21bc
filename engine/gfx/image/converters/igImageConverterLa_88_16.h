// The converter of LA_88_16 images (byte 0 luminance, byte 1 alpha): converts
// into LA_44_8 only.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterLa_88_16 : public igImageConverter {
  IG_DECLARE_META(igImageConverterLa_88_16)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
