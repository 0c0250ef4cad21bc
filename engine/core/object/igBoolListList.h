// An object list of lists of bools (igBoolList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igBoolListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igBoolListList)
};

}  // namespace Gap::Core
