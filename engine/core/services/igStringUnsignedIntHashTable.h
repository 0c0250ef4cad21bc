// A string-keyed hash table of unsigned int values.
#pragma once

#include "engine/core/services/igStringHashTable.h"

namespace Gap::Core {

// Gives igStringHashTable an unsigned int interface by passing each value through the base's
// 32-bit word. The caller supplies the key's hash, and find leaves `value` unchanged when the key
// is missing.
class igStringUnsignedIntHashTable : public igStringHashTable {
  IG_DECLARE_META(igStringUnsignedIntHashTable)

 public:
  bool insert(const igStringRef& key, unsigned int value, uint32_t hash) {
    return igStringHashTable::insert(key, static_cast<uint32_t>(value), hash);
  }
  bool find(const igStringRef& key, uint32_t hash, unsigned int& value) const {
    uint32_t word;
    if (!igStringHashTable::find(key, hash, word)) return false;
    value = static_cast<unsigned int>(word);
    return true;
  }
};

}  // namespace Gap::Core
