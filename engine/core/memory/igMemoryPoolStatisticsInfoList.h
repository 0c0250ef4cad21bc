// A list of pool statistics snapshots, each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMemoryPoolStatisticsInfoList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMemoryPoolStatisticsInfoList)
};

}  // namespace Gap::Core
