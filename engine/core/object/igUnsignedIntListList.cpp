/*
 * Defines, through the shared object-list macro, an igObjectList whose element type is
 * igUnsignedIntList.
 */
#include "engine/core/object/igUnsignedIntListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igUnsignedIntListList, igObjectList, igUnsignedIntList)

}  // namespace Gap::Core
