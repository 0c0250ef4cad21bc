// Vertex arrays: the vertices of one piece of geometry. Abstract; the
// console's class (igPSPVertexArray1_1) stands in for both generic ones.
// Their fields and operations arrive with the geometry.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igVertexArray : public Core::igObject {
  IG_DECLARE_META(igVertexArray)
};

class igVertexArray1_1 : public igVertexArray {
  IG_DECLARE_META(igVertexArray1_1)
};

class igVertexArrayList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igVertexArrayList)
};

}  // namespace Gap::Gfx
