/*
 * Defines the counted list whose elements are themselves igMetaObjectList objects, on
 * igObjectList.
 */
#include "engine/core/object/igMetaObjectListList.h"

#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMetaObjectListList, igObjectList, igMetaObjectList)

}  // namespace Gap::Core
