// An object list of threads (igThread), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igThreadList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igThreadList)
};

}  // namespace Gap::Core
