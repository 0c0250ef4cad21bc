/*
 * Defines, through the shared object-list macro, an igObjectList whose element type is
 * igUnsignedCharList.
 */
#include "engine/core/object/igUnsignedCharListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igUnsignedCharListList, igObjectList, igUnsignedCharList)

}  // namespace Gap::Core
