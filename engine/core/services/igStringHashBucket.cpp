/*
 * Registers the bucket class, a data list of values with a parallel `_keyList`, marked as
 * constructed; igStringHashTable::insert refuses a new bucket without one.
 */
#include "engine/core/services/igStringHashBucket.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"

namespace Gap::Core {

IG_FIELDS(igStringHashBucket) = {
    IG_FIELD(igObjectRefMetaField, _keyList).constructed(),
};

IG_DEFINE_META(igStringHashBucket, igDataList, .fields = &igStringHashBucket::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
