// An integer-keyed hash table of objects: each stored value holds one
// reference. Values are never null.
#pragma once

#include "engine/core/services/igIntHashTable.h"

namespace Gap::Core {

class igIntObjectHashTable : public igIntHashTable {
  IG_DECLARE_META(igIntObjectHashTable)

 public:
  // Empties the table, then releases its buckets.
  void userRelease() override;
  // The copied buckets hold their values' words without counts.
  void userDeepCopy(igObject* source) override;

  // Releases every value; the key lists are emptied and the buckets stay.
  void removeAll();
};

}  // namespace Gap::Core
