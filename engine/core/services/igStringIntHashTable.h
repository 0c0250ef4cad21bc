// A string-keyed hash table of int values.
#pragma once

#include "engine/core/services/igStringHashTable.h"

namespace Gap::Core {

class igStringIntHashTable : public igStringHashTable {
  IG_DECLARE_META(igStringIntHashTable)

 public:
  // The casts keep the bits: -1 is stored as 0xFFFFFFFF and find returns -1 again.
  bool insert(const igStringRef& key, int value, uint32_t hash) {
    return igStringHashTable::insert(key, static_cast<uint32_t>(value), hash);
  }
  bool find(const igStringRef& key, uint32_t hash, int& value) const {
    // Reading into a local leaves the caller's `value` untouched when the key is absent.
    uint32_t word;
    if (!igStringHashTable::find(key, hash, word)) return false;
    value = static_cast<int>(word);
    return true;
  }
};

}  // namespace Gap::Core
