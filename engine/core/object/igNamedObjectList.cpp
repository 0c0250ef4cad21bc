/*
 * Defines the counted list whose element class is igNamedObject, built on igObjectList.
 */
#include "engine/core/object/igNamedObjectList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igNamedObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igNamedObjectList, igObjectList, igNamedObject)

}  // namespace Gap::Core
