// An object list of igAssetRequest objects, each counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igAssetRequest;

class igAssetRequestList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igAssetRequestList)
};

}  // namespace Gap::Core
