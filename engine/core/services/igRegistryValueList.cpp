/*
 * Registers the list class whose elements are igRegistryValue objects, with nothing added.
 */
#include "engine/core/services/igRegistryValueList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistryValue.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igRegistryValueList, igObjectList, igRegistryValue)

}  // namespace Gap::Core
