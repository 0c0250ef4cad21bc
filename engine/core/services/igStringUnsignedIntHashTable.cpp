/*
 * Defines the table's meta object, based on igStringHashTable, without a field table.
 */
#include "engine/core/services/igStringUnsignedIntHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStringUnsignedIntHashTable, igStringHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
