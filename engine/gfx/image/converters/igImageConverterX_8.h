// The converter of X_8 images (one palette index a byte): expands through the
// palette, takes the palette's luminance, packs into X_4 and lays indices out
// in PSP tiles or PSX2 pages.
#pragma once

#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

class igImageConverterX_8 : public igImageConverter {
  IG_DECLARE_META(igImageConverterX_8)

 public:
  // Registers the conversion and swap routines.
  void userInitialize(bool fromFile) override;
  IG_GFX_TEXTURE_FORMAT getFormat() override;
  void computeImageSize(igImage* image) override;
  void setImageBits(igImage* image) override;
  bool hasClut() override;
};

}  // namespace Gap::Gfx
