/*
 * Defines, through the shared object-list macro, an igObjectList whose element type is
 * igStringRefList.
 */
#include "engine/core/object/igStringRefListList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igStringRefListList, igObjectList, igStringRefList)

}  // namespace Gap::Core
