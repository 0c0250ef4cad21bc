// The converter of DXN images (4 x 4 pixel blocks of 16 bytes, two
// channels): it has order rewrites only, so DXN images are never converted
// into another format.
#pragma once

#include "engine/gfx/image/converters/igImageConverterRgba_Dxt3.h"

namespace Gap::Gfx {

class igImageConverterRgba_Dxn : public igImageConverterRgba_Dxt3 {
  IG_DECLARE_META(igImageConverterRgba_Dxn)

 public:
  // Registers the swap routines (none of DXT3's conversions).
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
