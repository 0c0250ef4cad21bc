// An object list of lists of 16-bit integers (igShortList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igShortListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igShortListList)
};

}  // namespace Gap::Core
