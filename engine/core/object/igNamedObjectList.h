// An object list of named objects, each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igNamedObjectList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igNamedObjectList)
};

}  // namespace Gap::Core
