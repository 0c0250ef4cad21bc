// A plain object list of igRegistrySection objects.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igRegistrySectionList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igRegistrySectionList)
};

static_assert(sizeof(igRegistrySectionList) == 20, "no members of its own");

}  // namespace Gap::Core
