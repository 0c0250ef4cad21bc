// A pool of reusable assets (igAsset) for the asset manager.
#pragma once

#include "engine/core/object/igObjectPool.h"

namespace Gap::Core {

class igAssetPool : public igObjectPool {
  IG_DECLARE_META(igAssetPool)
};

}  // namespace Gap::Core
