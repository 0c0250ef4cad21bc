// The registered memory-file buffers, in registration order; the list
// retains its entries.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMemoryFileEntryList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMemoryFileEntryList)
};

static_assert(sizeof(igMemoryFileEntryList) == 20, "no members of its own");

}  // namespace Gap::Core
