// The console's stream-based vertex array (written to files as
// igVertexArray2) and its vertex stream.
#pragma once

#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexStream.h"

namespace Gap::Gfx {

class igPSPVertexArray2 : public igVertexArray2 {
  IG_DECLARE_META(igPSPVertexArray2)
};

class igPSPVertexStream : public igVertexStream {
  IG_DECLARE_META(igPSPVertexStream)
};

}  // namespace Gap::Gfx
