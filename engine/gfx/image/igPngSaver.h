// Writes images as PNG files on the device of one of the core file
// context's schedulers (igImage::savePng does the writing).
#pragma once

#include "engine/gfx/image/igImageSaver.h"

namespace Gap::Gfx {

class igImageConverterHelper;

class igPngSaver : public igImageSaver {
  IG_DECLARE_META(igPngSaver)

 public:
  igPngSaver() = default;

  // Writes the image to the archive's path prefix followed by the file
  // name, through its part file (igImageSaver). False for an unknown
  // scheduler, an archive that is not a device archive, a part path longer
  // than a formatted text holds, whatever igImage::savePng refuses, and a
  // part the device does not rename.
  bool save(const char* archiveName, const char* fileName, igImage* image) override;

  // Reflected fields, in registration order. Created with the saver.
  igImageConverterHelper* _imageConverterHelper = nullptr;
};

static_assert(sizeof(igPngSaver) == 12, "the object header and one reference");

}  // namespace Gap::Gfx
