/*
 * Registers the int-valued table class; its typed methods are inline in the header.
 */
#include "engine/core/services/igStringIntHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStringIntHashTable, igStringHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
