// The console's sprite array, created for igSpriteArray2 and written to files
// as one.
#pragma once

#include "engine/gfx/geometry/igSpriteArray2.h"

namespace Gap::Gfx {

class igPSPSpriteArray2 : public igSpriteArray2 {
  IG_DECLARE_META(igPSPSpriteArray2)
};

}  // namespace Gap::Gfx
