// A pool of reusable asset requests (igAssetRequest) for the asset manager.
#pragma once

#include "engine/core/object/igObjectPool.h"

namespace Gap::Core {

class igAssetRequestPool : public igObjectPool {
  IG_DECLARE_META(igAssetRequestPool)
};

}  // namespace Gap::Core
