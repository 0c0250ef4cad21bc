/*
 * Defines the list's meta data, with igFileRequestEvent as the element class.
 */
#include "engine/core/io/igFileRequestEventList.h"

#include "engine/core/io/igFileRequestEvent.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igFileRequestEventList, igObjectList, igFileRequestEvent)

}  // namespace Gap::Core
