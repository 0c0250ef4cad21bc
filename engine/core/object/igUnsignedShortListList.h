// An object list of lists of unsigned 16-bit integers (igUnsignedShortList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igUnsignedShortListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igUnsignedShortListList)
};

}  // namespace Gap::Core
