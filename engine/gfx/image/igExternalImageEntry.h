// A directory entry that names an image file to be loaded from outside the
// object file.
#pragma once

#include "engine/core/io/igExternalDirEntry.h"

namespace Gap::Gfx {

class igExternalImageEntry : public Core::igExternalDirEntry {
  IG_DECLARE_META(igExternalImageEntry)
};

}  // namespace Gap::Gfx
