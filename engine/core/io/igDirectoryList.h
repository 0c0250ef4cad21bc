// A list of directories (the directories another one depends on).
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igDirectoryList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igDirectoryList)
};

}  // namespace Gap::Core
