/*
 * Registers the list type whose elements are igInfo objects.
 */
#include "engine/core/io/igInfoList.h"

#include "engine/core/io/igInfo.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igInfoList, igObjectList, igInfo)

}  // namespace Gap::Core
