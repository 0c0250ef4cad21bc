// A string-keyed hash table of assets (igAsset): the asset manager's tables
// from logical names and from file names to assets, each value counted.
#pragma once

#include "engine/core/services/igStringObjectHashTable.h"

namespace Gap::Core {

class igStringAssetHashTable : public igStringObjectHashTable {
  IG_DECLARE_META(igStringAssetHashTable)
};

}  // namespace Gap::Core
