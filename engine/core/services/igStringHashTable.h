// A map from pooled strings to 4-byte values: a bucket list whose capacity
// is the bucket count (its count equals it; unused buckets are null). The
// owner sizes the bucket list before the first insertion; the table never
// grows or rehashes on its own. Keys compare by their word with bit 0
// cleared, so a static and a pooled copy of one text are different keys.
// Callers hash a key once (igHashStringRef) and pass the hash on.
#pragma once

#include "engine/core/services/igStringHashBucketList.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igStringHashBucket;

// Bob Jenkins' one-at-a-time hash of the key's text, without its zero byte;
// a key without text hashes as the empty text (0).
uint32_t igHashStringRef(const igStringRef& key);

class igStringHashTable : public igStringHashBucketList {
  IG_DECLARE_META(igStringHashTable)

 public:
  // Stores the value under the key (retained); an equal key already present
  // gets the new value instead, and `replaced` (when given) the old one.
  // Answers false when nothing was stored: no buckets, or no memory.
  bool insert(const igStringRef& key, uint32_t value, uint32_t hash, uint32_t* replaced = nullptr,
              bool* wasReplaced = nullptr);
  // The value of the key, without a new reference; false when absent.
  bool find(const igStringRef& key, uint32_t hash, uint32_t& value) const;
  int getHashItemCount() const { return _hashItemCount; }

  // Reflected field, after the bucket list's: the number of keys.
  int _hashItemCount;

 protected:
  // The bucket for the hash (null when unused), or null with `index` -1
  // when the table has no buckets.
  igStringHashBucket* bucketFor(uint32_t hash, int& index) const;
};

static_assert(sizeof(igStringHashTable) == 24, "bucket list and item count");

}  // namespace Gap::Core
