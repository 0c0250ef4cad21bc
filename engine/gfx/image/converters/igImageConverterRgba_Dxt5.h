// The converter of RGBA_DXT5 images (4 x 4 pixel blocks of 16 bytes:
// interpolated alphas, then a colour block): decodes into RGBA_8888_32; the
// encoder is the RGBA_8888_32 converter's.
#pragma once

#include "engine/gfx/image/converters/igImageConverterRgba_Dxt3.h"

namespace Gap::Gfx {

class igImageConverterRgba_Dxt5 : public igImageConverterRgba_Dxt3 {
  IG_DECLARE_META(igImageConverterRgba_Dxt5)

 public:
  // Registers the conversion and swap routines (not those of DXT3).
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
};

}  // namespace Gap::Gfx
