/*
 * Registers the repository list class, an igObjectList whose element class is igPluginRepository.
 */
#include "engine/core/services/igPluginRepositoryList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igPluginRepository.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igPluginRepositoryList, igObjectList, igPluginRepository)

}  // namespace Gap::Core
