/*
 * Keeps the reference counts of objects stored as plain words in integer-keyed buckets. Release
 * empties the table before the base class lets go of the buckets, and a deep copy adds the
 * references that copied words lack.
 */
#include "engine/core/services/igIntObjectHashTable.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igIntHashBucket.h"

namespace Gap::Core {

IG_DEFINE_META(igIntObjectHashTable, igIntHashTable, .libraryGuard = &igCoreLibraryGuard)

namespace {

igObject* valueAt(const igIntHashBucket* bucket, int index) {
  return reinterpret_cast<igObject*>(bucket->getValue(index));
}

}  // namespace

void igIntObjectHashTable::removeAll() {
  for (int i = 0; i < _count; ++i) {
    auto* bucket = static_cast<igIntHashBucket*>(get(i));
    if (!bucket) continue;
    // Going from the last value down keeps the remaining indices valid while values are taken out.
    for (int v = bucket->getCount() - 1; v >= 0; --v) {
      igObject* value = valueAt(bucket, v);
      // The value leaves the bucket before its reference is dropped, so the bucket does not point
      // at an object that the release may free.
      bucket->removeAt(v);
      value->release();
    }
    if (bucket->_keyList) bucket->_keyList->setCount(0, igIntList::kElementSize);
  }
  _hashItemCount = 0;
}

void igIntObjectHashTable::userRelease() {
  // The values must go first: they are reached through the buckets, which clear() takes out of the
  // list.
  removeAll();
  clear();
  igIntHashTable::userRelease();
}

void igIntObjectHashTable::userDeepCopy(igObject* source) {
  for (int i = 0; i < _count; ++i)
    if (auto* bucket = static_cast<igIntHashBucket*>(get(i)))
      for (int v = 0; v < bucket->getCount(); ++v) valueAt(bucket, v)->addRef();
  igIntHashTable::userDeepCopy(source);
}

}  // namespace Gap::Core
