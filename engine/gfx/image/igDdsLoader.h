// Reads DirectDraw Surface (DDS) files: DXT1, DXT3, DXT5 and two-channel
// ("ATI2") block images and a handful of uncompressed layouts, top level
// only. The raw 124-byte header is kept in the image, whose class must
// reflect a field `_ddsHeader` of at least that size; the platform's image
// class has none, so there a DDS load ends with false after the header was
// checked. No extension is registered for this loader by the engine.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/gfx/image/igImageLoader.h"

namespace Gap::Core {
class igFile;
}

namespace Gap::Gfx {

class igImageConverterHelper;

class igDdsLoader : public igImageLoader {
  IG_DECLARE_META(igDdsLoader)

 public:
  igDdsLoader() = default;

  // Fills the image from the DDS file, bottom row first, in the platform's
  // pixel order: true when it was filled. False for a file that cannot be
  // opened or ends early, a header the acceptance test refuses, a size of 0
  // or above 65535, a pixel format without a texture format (or one no
  // converter handles), or an image class without room for the header in a
  // `_ddsHeader` field; the image may then already carry the chosen format,
  // order, width and height, but no pixels of the file.
  bool load(const char* fileName, igImage* image) override;

  // Reflected fields, in registration order; both are made with the loader.
  // The file, opened and closed for each load.
  Core::igFile* _file;
  igImageConverterHelper* _imageConverterHelper;
};

}  // namespace Gap::Gfx
