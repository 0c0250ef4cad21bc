// An object list of lists of 32-bit integers (igIntList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igIntListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igIntListList)
};

}  // namespace Gap::Core
