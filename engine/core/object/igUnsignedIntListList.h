// An object list of lists of unsigned 32-bit integers (igUnsignedIntList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igUnsignedIntListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igUnsignedIntListList)
};

}  // namespace Gap::Core
