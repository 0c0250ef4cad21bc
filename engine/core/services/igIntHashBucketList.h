// The bucket list of the integer-keyed hash tables: an object list of
// igIntHashBucket (null for an unused bucket).
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igIntHashBucketList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igIntHashBucketList)
};

}  // namespace Gap::Core
