// The converter of RGBA_DXT3 images (4 x 4 pixel blocks of 16 bytes: explicit
// 4-bit alphas, then a colour block): decodes into RGBA_8888_32; the encoder
// is the RGBA_8888_32 converter's. The other 16-byte block formats derive
// from it.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgba_Dxt3 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgba_Dxt3)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  // max(1, w / 4) blocks a row, max(1, h / 4) block rows.
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
