// An object list of the extensions a context created (igContextExt), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igContextExtList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igContextExtList)
};

}  // namespace Gap::Core
