// An object list of lists of untyped addresses (igPointerList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igPointerListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igPointerListList)
};

}  // namespace Gap::Core
