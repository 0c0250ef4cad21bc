// Vertex data (one component of a stream-based vertex array) and the vertex
// stream that compiles them for the graphics engine; the console's stream
// (igPSPVertexStream) is created in place of the generic one. Their fields
// and operations arrive with the geometry.
#pragma once

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igVertexData : public Core::igNamedObject {
  IG_DECLARE_META(igVertexData)
};

class igVertexDataList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexDataList)
};

class igVertexStream : public Core::igNamedObject {
  IG_DECLARE_META(igVertexStream)
};

}  // namespace Gap::Gfx
