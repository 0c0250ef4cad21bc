// The converter of RGBA_128F images (four floats R, G, B, A, nominally 0.0 to
// 1.0): converts into RGBA_8888_32.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgba_128f : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgba_128f)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
