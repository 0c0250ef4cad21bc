/*
 * Defines the counted list whose element class is igMetaObject, on igObjectList.
 */
#include "engine/core/object/igMetaObjectList.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMetaObjectList, igObjectList, igMetaObject)

}  // namespace Gap::Core
