// An object list of lists of meta objects (igMetaObjectList), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMetaObjectListList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMetaObjectListList)
};

}  // namespace Gap::Core
