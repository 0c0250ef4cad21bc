// Byte and word lists whose element blocks, read from files, come aligned
// for vertex data; in all else they are their parents.
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Gfx {

// Blocks read from files take the alignment "GCVertexData" (32 bytes).
class igUnsignedCharAlignedList : public Core::igUnsignedCharList {
  IG_DECLARE_META(igUnsignedCharAlignedList)
};

// Blocks read from files take the alignment "VertexData" (16 bytes).
class igUnsignedIntAlignedList : public Core::igUnsignedIntList {
  IG_DECLARE_META(igUnsignedIntAlignedList)
};

}  // namespace Gap::Gfx
