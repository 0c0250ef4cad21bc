/*
 * Defines the thread list class as an igObjectList with igThread elements.
 */
#include "engine/core/services/igThreadList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThread.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igThreadList, igObjectList, igThread)

}  // namespace Gap::Core
