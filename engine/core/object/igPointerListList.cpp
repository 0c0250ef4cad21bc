/*
 * Supplies the class registration of a list whose elements are pointer lists.
 */
#include "engine/core/object/igPointerListList.h"

#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igPointerListList, igObjectList, igPointerList)

}  // namespace Gap::Core
