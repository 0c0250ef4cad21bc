/*
 * Registers igIntIntHashTable under igIntHashTable; it adds no fields and no behaviour.
 */
#include "engine/core/services/igIntIntHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igIntIntHashTable, igIntHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
