// An object list of meta objects (classes) (igMetaObject), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMetaObjectList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMetaObjectList)
};

}  // namespace Gap::Core
