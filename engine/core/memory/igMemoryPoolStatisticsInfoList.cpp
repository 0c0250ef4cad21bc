/*
 * Defines the list class for pool statistics records, built on igObjectList with
 * igMemoryPoolStatisticsInfo as element type.
 */
#include "engine/core/memory/igMemoryPoolStatisticsInfoList.h"

#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMemoryPoolStatisticsInfoList, igObjectList, igMemoryPoolStatisticsInfo)

}  // namespace Gap::Core
