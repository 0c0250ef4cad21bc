// An object list of object lists (igObjectList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igObjectListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igObjectListList)
};

}  // namespace Gap::Core
