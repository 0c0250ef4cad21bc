/*
 * Defines the object list class whose elements are igStringHashBucket objects, with igObjectList
 * as its base.
 */
#include "engine/core/services/igStringHashBucketList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringHashBucket.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igStringHashBucketList, igObjectList, igStringHashBucket)

}  // namespace Gap::Core
