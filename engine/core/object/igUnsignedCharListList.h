// An object list of lists of unsigned bytes (igUnsignedCharList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igUnsignedCharListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igUnsignedCharListList)
};

}  // namespace Gap::Core
