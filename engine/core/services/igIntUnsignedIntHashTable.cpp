/*
 * Registers igIntUnsignedIntHashTable under igIntHashTable; it adds no fields and no behaviour.
 */
#include "engine/core/services/igIntUnsignedIntHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igIntUnsignedIntHashTable, igIntHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
