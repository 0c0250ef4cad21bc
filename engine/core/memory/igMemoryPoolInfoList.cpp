/*
 * Defines, through one macro, the object list class that holds pool definitions.
 */
#include "engine/core/memory/igMemoryPoolInfoList.h"

#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMemoryPoolInfoList, igObjectList, igMemoryPoolInfo)

}  // namespace Gap::Core
