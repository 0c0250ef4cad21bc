// The info object through which scene files refer to images by name: an
// image it exports is known as "__IMAGE_" and the image's name without its
// directory part, and such a key finds the listed image of that name or
// loads it. The registration of the class puts one, named "image info", into
// the resource manager's directory "system".
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Gfx {

class igImageList;

class igImageInfo : public Core::igInfo {
  IG_DECLARE_META(igImageInfo)

 public:
  static constexpr const char* kName = "image info";
  static constexpr const char* kReferencePrefix = "__IMAGE_";

  // Records the listed image in the directory being written under its
  // reference name; false when the object is not an image of the list.
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // The listed image named exactly as the key after "__IMAGE_"; else that
  // name loaded (relative to the base path of `directory`, an IGB file being
  // read, when it has one) and listed. Null for another key, a name that
  // leaves the folder of the file, or an image that does not load.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // --- Virtual operations after igInfo's -----------------------------------
  // Releases every listed image; the list is left empty.
  virtual void clearImages();

  // Reflected field, after igInfo's: the images known by name (constructed).
  igImageList* _imageList;
};

static_assert(sizeof(igImageInfo) == 24, "igInfo and the list");

}  // namespace Gap::Gfx
