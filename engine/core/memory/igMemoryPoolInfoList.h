// A list of pool definitions, each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMemoryPoolInfoList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMemoryPoolInfoList)
};

}  // namespace Gap::Core
