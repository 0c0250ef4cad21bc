// An integer-keyed hash table of unsigned int values.
#pragma once

#include "engine/core/services/igIntHashTable.h"

namespace Gap::Core {

class igIntUnsignedIntHashTable : public igIntHashTable {
  IG_DECLARE_META(igIntUnsignedIntHashTable)
};

}  // namespace Gap::Core
