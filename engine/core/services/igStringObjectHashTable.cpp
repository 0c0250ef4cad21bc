/*
 * Keeps objects in a string-keyed table whose buckets store each pointer as a plain 32-bit word.
 * The base table does the hashing and storage but does no counting, so the methods here pair each
 * stored word with one reference.
 */
#include "engine/core/services/igStringObjectHashTable.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igStringHashBucket.h"

namespace Gap::Core {

IG_DEFINE_META(igStringObjectHashTable, igStringHashTable, .libraryGuard = &igCoreLibraryGuard)

namespace {

igObject* valueAt(const igStringHashBucket* bucket, int index) {
  return reinterpret_cast<igObject*>(bucket->getValue(index));
}

}  // namespace

bool igStringObjectHashTable::insert(const igStringRef& key, igObject* value, uint32_t hash) {
  // Retained before the old value is released, so storing the same object again is harmless: a
  // count of 1 goes to 2, then back to 1.
  value->addRef();
  uint32_t old = 0;
  bool wasReplaced = false;
  if (!igStringHashTable::insert(key, reinterpret_cast<uint32_t>(value), hash, &old, &wasReplaced)) {
    value->release();
    return false;
  }
  if (wasReplaced) reinterpret_cast<igObject*>(old)->release();
  return true;
}

// Adds no reference for the caller; on a miss, value is left unchanged.
bool igStringObjectHashTable::find(const igStringRef& key, uint32_t hash, igObject*& value) const {
  uint32_t word;
  if (!igStringHashTable::find(key, hash, word)) return false;
  value = reinterpret_cast<igObject*>(word);
  return true;
}

void igStringObjectHashTable::removeAll() {
  for (int i = 0; i < _count; ++i) {
    auto* bucket = static_cast<igStringHashBucket*>(get(i));
    if (!bucket) continue;
    // Running from the last index down keeps the remaining indexes valid as entries go.
    for (int v = bucket->getCount() - 1; v >= 0; --v) {
      igObject* value = valueAt(bucket, v);
      bucket->removeAt(v);
      value->release();
    }
    if (bucket->_keyList) bucket->_keyList->clear();
  }
  _hashItemCount = 0;
}

void igStringObjectHashTable::userRelease() {
  // Must precede clear, while the buckets can still be reached to release their values.
  removeAll();
  clear();
  igStringHashTable::userRelease();
}

void igStringObjectHashTable::userDeepCopy(igObject* source) {
  for (int i = 0; i < _count; ++i)
    if (auto* bucket = static_cast<igStringHashBucket*>(get(i)))
      for (int v = 0; v < bucket->getCount(); ++v) valueAt(bucket, v)->addRef();
  igStringHashTable::userDeepCopy(source);
}

}  // namespace Gap::Core
