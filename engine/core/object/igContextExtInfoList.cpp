/*
 * Registers the object list whose element class is igContextExtInfo, adding no behaviour to
 * igObjectList.
 */
#include "engine/core/object/igContextExtInfoList.h"

#include "engine/core/object/igContextExtInfo.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igContextExtInfoList, igObjectList, igContextExtInfo)

}  // namespace Gap::Core
