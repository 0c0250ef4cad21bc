// Reads one kind of image file into an image. A loader is created for one
// load (through the meta object the image's loader map names for the file's
// extension) and released afterwards. Abstract: each file kind derives.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igImage;

class igImageLoader : public Core::igObject {
  IG_DECLARE_META(igImageLoader)

 public:
  // --- Virtual operations after igObject's --------------------------------
  // Fills `image` in place from the file `fileName`: true when the image was
  // filled. On false the image holds no pixels of the file.
  virtual bool load(const char* fileName, igImage* image) = 0;

 protected:
  igImageLoader() = default;
};

static_assert(sizeof(igImageLoader) == 8, "the object header only");

}  // namespace Gap::Gfx
