/*
 * Registers the table class for igIntList values, adding nothing to igStringObjectHashTable's
 * behaviour.
 */
#include "engine/core/services/igStringIntListHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStringIntListHashTable, igStringObjectHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
