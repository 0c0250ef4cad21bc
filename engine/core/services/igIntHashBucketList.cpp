/*
 * Registers the bucket list class with the object system, naming igIntHashBucket as its element
 * class.
 */
#include "engine/core/services/igIntHashBucketList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igIntHashBucket.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igIntHashBucketList, igObjectList, igIntHashBucket)

}  // namespace Gap::Core
