// An object list of statistic lists (igStatisticDataList), each element
// counted: the statistics context's list per group.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igStatisticDataListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igStatisticDataListList)
};

}  // namespace Gap::Core
