// An object list of igAsset objects, each counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igAsset;

class igAssetList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igAssetList)
};

}  // namespace Gap::Core
