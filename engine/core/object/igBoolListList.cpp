/*
 * Defines the object list class whose elements are igBoolList objects.
 */
#include "engine/core/object/igBoolListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igBoolListList, igObjectList, igBoolList)

}  // namespace Gap::Core
