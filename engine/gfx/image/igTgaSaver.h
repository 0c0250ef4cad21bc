// Writes images as uncompressed TGA files: grey, colour-mapped (with a
// 32-bit colour map) or true-colour, bottom row first.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/gfx/image/igImageSaver.h"

namespace Gap::Gfx {

class igImageConverterHelper;

class igTgaSaver : public igImageSaver {
  IG_DECLARE_META(igTgaSaver)

 public:
  igTgaSaver() = default;

  // Writes the image to `fileName` on the device of the file context's
  // scheduler `archiveName`. L_8 and A_8 go out as grey (type 3), X_8 with
  // its palette as colour-mapped (type 1), RGB_888_24, RGBA_8888_32 and
  // RGBA_5551_16 as true colour (type 2); RGBA_4444_16, RGB_565_16 and
  // RGBA_3328_16 are converted to RGBA_5551_16 first and other formats to
  // RGBA_8888_32. True when every write succeeded; false, with nothing
  // written, when the file cannot be opened, the conversion fails (RGB_565_16
  // has no route to RGBA_5551_16), the palette is not RGBA_8888_32, or the
  // pixels are not 8, 16, 24 or 32 bits (X_4). On a device archive the file
  // goes through its part file (igImageSaver); other archives get it in
  // place.
  bool save(const char* archiveName, const char* fileName, igImage* image) override;

  // Reflected field: made with the saver.
  igImageConverterHelper* _imageConverterHelper;
};

}  // namespace Gap::Gfx
