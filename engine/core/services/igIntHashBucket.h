// One bucket of an integer-keyed hash table: the bucket's own data are the
// 4-byte values, `_keyList` the keys, key i belonging to value i.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igIntList;

class igIntHashBucket : public igDataList {
  IG_DECLARE_META(igIntHashBucket)

 public:
  uint32_t getValue(int index) const { return static_cast<const uint32_t*>(_data)[index]; }
  void setValue(int index, uint32_t value) { static_cast<uint32_t*>(_data)[index] = value; }

  // Reflected field, after igDataList's; made with the bucket.
  igIntList* _keyList;
};

static_assert(sizeof(igIntHashBucket) == 24, "igDataList and the key list");

}  // namespace Gap::Core
