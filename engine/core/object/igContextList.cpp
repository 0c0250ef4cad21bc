/*
 * Registers the context list on the uncounted list base, so an entry does not keep its context
 * alive.
 */
#include "engine/core/object/igContextList.h"

#include "engine/core/object/igContext.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igContextList, igNonRefCountedObjectList, igContext)

}  // namespace Gap::Core
