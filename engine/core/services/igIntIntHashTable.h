// An integer-keyed hash table of int values.
#pragma once

#include "engine/core/services/igIntHashTable.h"

namespace Gap::Core {

class igIntIntHashTable : public igIntHashTable {
  IG_DECLARE_META(igIntIntHashTable)
};

}  // namespace Gap::Core
