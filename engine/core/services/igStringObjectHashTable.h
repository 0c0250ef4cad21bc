// A string-keyed hash table of objects: each stored value holds one
// reference. Values are never null.
#pragma once

#include "engine/core/services/igStringHashTable.h"

namespace Gap::Core {

class igStringObjectHashTable : public igStringHashTable {
  IG_DECLARE_META(igStringObjectHashTable)

 public:
  // Empties the table, then releases its buckets.
  void userRelease() override;
  // The copied buckets hold their values' words without counts.
  void userDeepCopy(igObject* source) override;

  // Retains the value; a value it replaces is released.
  bool insert(const igStringRef& key, igObject* value, uint32_t hash);
  bool find(const igStringRef& key, uint32_t hash, igObject*& value) const;
  // Releases every value and key; the buckets stay allocated.
  void removeAll();
};

}  // namespace Gap::Core
