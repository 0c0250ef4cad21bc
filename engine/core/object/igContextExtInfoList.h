// An object list of records of extension classes (igContextExtInfo), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igContextExtInfoList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igContextExtInfoList)
};

}  // namespace Gap::Core
