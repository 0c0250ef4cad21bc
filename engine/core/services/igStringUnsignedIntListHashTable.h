// A string-keyed hash table whose values are igUnsignedIntList objects.
#pragma once

#include "engine/core/services/igStringObjectHashTable.h"

namespace Gap::Core {

class igStringUnsignedIntListHashTable : public igStringObjectHashTable {
  IG_DECLARE_META(igStringUnsignedIntListHashTable)
};

}  // namespace Gap::Core
