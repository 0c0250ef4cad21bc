// Byte and word lists whose storage the vertex arrays want aligned.
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Gfx {

class igUnsignedCharAlignedList : public Core::igUnsignedCharList {
  IG_DECLARE_META(igUnsignedCharAlignedList)
};

class igUnsignedIntAlignedList : public Core::igUnsignedIntList {
  IG_DECLARE_META(igUnsignedIntAlignedList)
};

}  // namespace Gap::Gfx
