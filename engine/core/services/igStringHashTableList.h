// An object list of string-keyed hash tables.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igStringHashTableList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igStringHashTableList)
};

}  // namespace Gap::Core
