// A string-keyed hash table whose values are igIntList objects.
#pragma once

#include "engine/core/services/igStringObjectHashTable.h"

namespace Gap::Core {

class igStringIntListHashTable : public igStringObjectHashTable {
  IG_DECLARE_META(igStringIntListHashTable)
};

}  // namespace Gap::Core
