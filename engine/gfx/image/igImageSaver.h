// Writes an image as one kind of image file. A saver is created for one save
// and released afterwards. Abstract: each file kind derives.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igImage;

class igImageSaver : public Core::igObject {
  IG_DECLARE_META(igImageSaver)

 public:
  // --- Virtual operations after igObject's --------------------------------
  // Writes `image` to `fileName` on the device of the core file context's
  // scheduler named `archiveName`: true when the file was written.
  virtual bool save(const char* archiveName, const char* fileName, igImage* image) = 0;

 protected:
  igImageSaver() = default;
};

static_assert(sizeof(igImageSaver) == 8, "the object header only");

}  // namespace Gap::Gfx
