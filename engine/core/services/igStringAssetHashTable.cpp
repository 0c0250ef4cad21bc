/*
 * Registers the asset table class, which takes all its behaviour from igStringObjectHashTable.
 */
#include "engine/core/services/igStringAssetHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStringAssetHashTable, igStringObjectHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
