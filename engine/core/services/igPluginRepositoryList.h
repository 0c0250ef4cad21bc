// An object list of plug-in repositories (igPluginRepository), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igPluginRepositoryList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igPluginRepositoryList)
};

}  // namespace Gap::Core
