/*
 * Defines igIntListList through the shared object-list macro, with igIntList elements.
 */
#include "engine/core/object/igIntListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igIntListList, igObjectList, igIntList)

}  // namespace Gap::Core
