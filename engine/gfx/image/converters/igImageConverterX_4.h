// The converter of X_4 images (two palette indices a byte, the left one in the
// low nibble; rows of (w + 1) / 2 bytes): expands through the palette, unpacks
// into X_8 and lays indices out in PSP tiles or PSX2 pages.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterX_4 : public igImageConverter {
  IG_DECLARE_META(igImageConverterX_4)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
  bool hasClut() override;
};

}  // namespace Gap::Gfx
