/*
 * Defines the object list class whose elements are igStringHashTable objects, with igObjectList as
 * its base.
 */
#include "engine/core/services/igStringHashTableList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringHashTable.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igStringHashTableList, igObjectList, igStringHashTable)

}  // namespace Gap::Core
