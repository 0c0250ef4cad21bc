// A plain object list of igRegistryValue objects.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igRegistryValueList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igRegistryValueList)
};

static_assert(sizeof(igRegistryValueList) == 20, "no members of its own");

}  // namespace Gap::Core
