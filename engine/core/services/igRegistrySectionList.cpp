/*
 * Registers the list class that holds igRegistrySection objects, adding no fields or behaviour.
 */
#include "engine/core/services/igRegistrySectionList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistrySection.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igRegistrySectionList, igObjectList, igRegistrySection)

}  // namespace Gap::Core
