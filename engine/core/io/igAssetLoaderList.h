// An object list of igAssetLoader objects, each counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igAssetLoader;

class igAssetLoaderList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igAssetLoaderList)
};

}  // namespace Gap::Core
