/*
 * Defines igFloatListList through the shared object-list macro, with igFloatList as element class.
 */
#include "engine/core/object/igFloatListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igFloatListList, igObjectList, igFloatList)

}  // namespace Gap::Core
