// An object list of pooled-string lists (igStringRefList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igStringRefListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igStringRefListList)
};

}  // namespace Gap::Core
