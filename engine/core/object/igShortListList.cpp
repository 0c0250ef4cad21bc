/*
 * Defines the object list class whose elements are igShortList objects, through the shared macro.
 */
#include "engine/core/object/igShortListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igShortListList, igObjectList, igShortList)

}  // namespace Gap::Core
