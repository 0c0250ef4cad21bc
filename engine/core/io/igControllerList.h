// The controllers of a controller manager, retained, in polling order.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igControllerList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igControllerList)
};

}  // namespace Gap::Core
