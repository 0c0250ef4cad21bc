/*
 * Defines the table's meta object, based on igStringObjectHashTable, without a field table.
 */
#include "engine/core/services/igStringUnsignedIntListHashTable.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStringUnsignedIntListHashTable, igStringObjectHashTable, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
