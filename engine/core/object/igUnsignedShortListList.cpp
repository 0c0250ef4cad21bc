/*
 * Defines the list's class data on top of igObjectList, with igUnsignedShortList as its element
 * type.
 */
#include "engine/core/object/igUnsignedShortListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igUnsignedShortListList, igObjectList, igUnsignedShortList)

}  // namespace Gap::Core
