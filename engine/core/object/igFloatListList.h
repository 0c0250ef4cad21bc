// An object list of lists of floats (igFloatList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igFloatListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igFloatListList)
};

}  // namespace Gap::Core
