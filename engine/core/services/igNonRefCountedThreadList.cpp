/*
 * Registers the thread list class on igNonRefCountedObjectList, with igThread as its element
 * class.
 */
#include "engine/core/services/igNonRefCountedThreadList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igNonRefCountedThreadList, igNonRefCountedObjectList, igThread)

}  // namespace Gap::Core
