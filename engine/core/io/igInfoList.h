// The info objects of a directory.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igInfoList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igInfoList)
};

}  // namespace Gap::Core
