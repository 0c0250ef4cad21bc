/*
 * Defines igMediaList as an igObjectList whose elements are igMedia objects.
 */
#include "engine/core/io/igMediaList.h"

#include "engine/core/io/igMedia.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMediaList, igObjectList, igMedia)

}  // namespace Gap::Core
