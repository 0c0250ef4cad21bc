// An object list of bit masks (igBitMask), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igBitMaskList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igBitMaskList)
};

}  // namespace Gap::Core
