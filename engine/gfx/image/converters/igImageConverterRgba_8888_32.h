// The converter of RGBA_8888_32 images (bytes R, G, B, A): the hub every two-
// step conversion passes through; it converts into the 16-bit, 24-bit, float,
// single-channel, GameCube and DXT formats.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterRgba_8888_32 : public igImageConverter {
  IG_DECLARE_META(igImageConverterRgba_8888_32)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
};

}  // namespace Gap::Gfx
