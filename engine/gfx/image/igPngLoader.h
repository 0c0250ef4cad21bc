// Reads PNG files into images through libpng. The palette of a palette file
// travels with the image; a palette file of bit depth 4 or less, or with 16
// entries or fewer, becomes X_4. Rows are stored bottom-up, so the file's
// first row is the image's last. Interlaced files are refused.
#pragma once

#include "engine/gfx/image/igImageLoader.h"

namespace Gap::Gfx {

class igPngLoader : public igImageLoader {
  IG_DECLARE_META(igPngLoader)

 public:
  igPngLoader() = default;

  // True when the image was filled; on false the image is left as it was
  // (missing file, bad signature, interlaced file, refused colour type or
  // bit depth, a size of 0 or above 65535 either way, a damaged or cut file).
  bool load(const char* fileName, igImage* image) override;

  // The class-wide read-buffer size in kilobytes: with 1 or more the reader
  // reads the file through a buffer of that size; 0 (the default) reads
  // straight from the file.
  static void setReadBufferSize(unsigned int kilobytes);
  static unsigned int getReadBufferSize();

 private:
  static unsigned int _readBufferKilobytes;
};

static_assert(sizeof(igPngLoader) == 8, "the object header only");

}  // namespace Gap::Gfx
