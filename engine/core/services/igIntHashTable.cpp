/*
 * Registers the base hash table class and its reset. The key count is reflected, whereas _reserved
 * is not, so userReset has to clear it by hand.
 */
#include "engine/core/services/igIntHashTable.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igIntHashTable) = {
    IG_FIELD(igIntMetaField, _hashItemCount),
};

IG_DEFINE_META(igIntHashTable, igIntHashBucketList, .fields = &igIntHashTable::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igIntHashTable::userReset(bool fresh) {
  igIntHashBucketList::userReset(fresh);
  _reserved = 0;
}

}  // namespace Gap::Core
