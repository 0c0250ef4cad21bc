// The console's index array, created for igIndexArray: it adds nothing but
// its class.
#pragma once

#include "engine/gfx/geometry/igIndexArray.h"

namespace Gap::Gfx {

class igPSPIndexArray : public igIndexArray {
  IG_DECLARE_META(igPSPIndexArray)
};

}  // namespace Gap::Gfx
