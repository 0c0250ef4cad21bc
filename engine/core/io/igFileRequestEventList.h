// An object list of igFileRequestEvent objects, each counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igFileRequestEvent;

class igFileRequestEventList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igFileRequestEventList)
};

}  // namespace Gap::Core
