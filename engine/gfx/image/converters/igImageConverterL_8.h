// The converter of L_8 images (one luminance byte): converts into LA_88_16 and
// A_8.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterL_8 : public igImageConverter {
  IG_DECLARE_META(igImageConverterL_8)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
