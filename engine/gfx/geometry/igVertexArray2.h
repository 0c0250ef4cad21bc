// Stream-based vertex arrays: vertex data gathered into a vertex stream. The
// console's class (igPSPVertexArray2) is created in place of the generic one.
// Their fields and operations arrive with the geometry.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igVertexArray2 : public Core::igNamedObject {
  IG_DECLARE_META(igVertexArray2)
};

class igVertexArray2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexArray2List)
};

// Builds and converts the data of stream-based vertex arrays.
class igVertexArray2Helper : public Core::igNamedObject {
  IG_DECLARE_META(igVertexArray2Helper)
};

}  // namespace Gap::Gfx
