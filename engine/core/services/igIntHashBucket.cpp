/*
 * Describes the bucket to the reflection system: igDataList is its base, and `_keyList` an object
 * reference constructed along with the bucket.
 */
#include "engine/core/services/igIntHashBucket.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

IG_FIELDS(igIntHashBucket) = {
    IG_FIELD(igObjectRefMetaField, _keyList).constructed(),
};

IG_DEFINE_META(igIntHashBucket, igDataList, .fields = &igIntHashBucket::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
