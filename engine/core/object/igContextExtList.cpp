/*
 * Registers the object list whose element class is igContextExt, adding no behaviour to
 * igObjectList.
 */
#include "engine/core/object/igContextExtList.h"

#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igContextExtList, igObjectList, igContextExt)

}  // namespace Gap::Core
