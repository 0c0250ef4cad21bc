// The bucket list of the string-keyed hash tables: an object list of
// igStringHashBucket (null for an unused bucket).
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igStringHashBucketList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igStringHashBucketList)
};

}  // namespace Gap::Core
