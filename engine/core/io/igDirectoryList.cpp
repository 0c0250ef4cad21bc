/*
 * Defines the list class whose elements are igDirectory objects, based on igObjectList.
 */
#include "engine/core/io/igDirectoryList.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igDirectoryList, igObjectList, igDirectory)

}  // namespace Gap::Core
