// The converter of RGBA_5551_16 images (red in bits 0-4, green 5-9, blue 10-14,
// alpha bit 15): converts into RGBA_8888_32.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgba_5551_16 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgba_5551_16)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
