// The console's vertex array, created for both generic vertex array classes
// and written to files as igVertexArray1_1.
#pragma once

#include "engine/gfx/geometry/igVertexArray.h"

namespace Gap::Gfx {

class igPSPVertexArray1_1 : public igVertexArray1_1 {
  IG_DECLARE_META(igPSPVertexArray1_1)
};

}  // namespace Gap::Gfx
