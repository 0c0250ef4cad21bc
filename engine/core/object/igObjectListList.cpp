/*
 * Registers a list class whose parent and element class are both igObjectList.
 */
#include "engine/core/object/igObjectListList.h"

#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igObjectListList, igObjectList, igObjectList)

}  // namespace Gap::Core
