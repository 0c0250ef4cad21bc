/*
 * Implements insertion and lookup for the string-keyed tables. Both go through bucketFor to turn a
 * hash into a bucket, then search that bucket's key list; the position found there is also the
 * position of the value. Every change must therefore keep keys and values of a bucket in step.
 */
#include "engine/core/services/igStringHashTable.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringHashBucket.h"
#include "engine/core/services/igTextHash.h"

namespace Gap::Core {

IG_FIELDS(igStringHashTable) = {
    IG_FIELD(igIntMetaField, _hashItemCount),
};

IG_DEFINE_META(igStringHashTable, igStringHashBucketList, .fields = &igStringHashTable::_fields,
               .libraryGuard = &igCoreLibraryGuard)

uint32_t igHashStringRef(const igStringRef& key) { return igHashText(key.getString()); }

// With 8 buckets, a hash of 21 gives index 5. A null answer with a valid index means an unused
// bucket, which insert fills and find treats as a missing key.
igStringHashBucket* igStringHashTable::bucketFor(uint32_t hash, int& index) const {
  // A table never sized has no bucket to choose, and a bucket can only be
  // stored below the count.
  index = _capacity > 0 ? static_cast<int>(hash % static_cast<uint32_t>(_capacity)) : -1;
  if (index >= _count) index = -1;
  return index >= 0 ? static_cast<igStringHashBucket*>(get(index)) : nullptr;
}

bool igStringHashTable::insert(const igStringRef& key, uint32_t value, uint32_t hash, uint32_t* replaced,
                               bool* wasReplaced) {
  if (wasReplaced) *wasReplaced = false;
  int index;
  igStringHashBucket* bucket = bucketFor(hash, index);
  if (index < 0) return false;
  if (!bucket) {
    bucket = igStringHashBucket::instantiateFromPool(getMemoryPool());
    if (!bucket || !bucket->_keyList) {
      igObject::releaseIfSet(bucket);
      return false;
    }
    set(index, bucket);
    // The table's own reference keeps the bucket alive from here on.
    bucket->release();
  }
  const int found = bucket->_keyList->find(key);
  if (found >= 0) {
    if (replaced) *replaced = bucket->getValue(found);
    if (wasReplaced) *wasReplaced = true;
    bucket->setValue(found, value);
    return true;
  }
  // The key goes in only once its value has a place.
  if (bucket->appendArray(1, &value) != 0) return false;
  // If the key cannot be added, the value just appended is taken off again, so later positions
  // still match.
  if (bucket->_keyList->append(key) != 0) {
    bucket->removeAt(bucket->getCount() - 1);
    return false;
  }
  // Only new keys get here; a replaced value returned earlier and leaves the count alone.
  ++_hashItemCount;
  return true;
}

bool igStringHashTable::find(const igStringRef& key, uint32_t hash, uint32_t& value) const {
  int index;
  const igStringHashBucket* bucket = bucketFor(hash, index);
  if (!bucket || !bucket->_keyList) return false;
  const int found = bucket->_keyList->find(key);
  if (found < 0 || found >= bucket->getCount()) return false;
  value = bucket->getValue(found);
  return true;
}

}  // namespace Gap::Core
