/*
 * Defines the object list class whose elements are igStatisticDataList objects, with igObjectList
 * as its base.
 */
#include "engine/core/services/igStatisticDataListList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStatisticDataList.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igStatisticDataListList, igObjectList, igStatisticDataList)

}  // namespace Gap::Core
