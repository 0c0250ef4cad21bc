// The integer-keyed hash tables: a bucket list of igIntHashBucket (the
// bucket count is the list's capacity) and the number of keys. No code of
// the engine fills one; they exist so that files may hold them.
#pragma once

#include "engine/core/services/igIntHashBucketList.h"

namespace Gap::Core {

class igIntHashTable : public igIntHashBucketList {
  IG_DECLARE_META(igIntHashTable)

 public:
  // The list's reset, then the unreflected word is cleared.
  void userReset(bool fresh) override;

  // Reflected field, after the bucket list's: the number of keys.
  int _hashItemCount;
  // Not reflected; only a reset touches it.
  uint32_t _reserved;
};

static_assert(sizeof(igIntHashTable) == 28, "bucket list, item count and one more word");

}  // namespace Gap::Core
