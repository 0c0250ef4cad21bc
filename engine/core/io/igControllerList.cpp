/*
 * Defines the metadata of the object list whose elements are igController objects.
 */
#include "engine/core/io/igControllerList.h"

#include "engine/core/io/igController.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igControllerList, igObjectList, igController)

}  // namespace Gap::Core
