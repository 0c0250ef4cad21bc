// An image whose pixels live in main memory; no operations of its own.
#pragma once

#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

class igMemoryImage : public igImage {
  IG_DECLARE_META(igMemoryImage)
};

}  // namespace Gap::Gfx
