// The platform's image: the class an igImage is created as. It is written to
// files as an igImage and read back as an igPSPImage.
#pragma once

#include "engine/gfx/image/igMemoryImage.h"

namespace Gap::Gfx {

class igPSPImage : public igMemoryImage {
  IG_DECLARE_META(igPSPImage)

 public:
  // Sets format, width, height and order, then copies `_imageSize` bytes of
  // the data into a new owned buffer: the caller's buffer is never adopted
  // (the data may be this image's own buffer, which is freed after the copy).
  bool setImage(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order, unsigned int width,
                unsigned int height) override;
  // No platform conversion: false.
  bool convertNative(IG_GFX_TEXTURE_FORMAT format, igImage* source) override;
};

}  // namespace Gap::Gfx
