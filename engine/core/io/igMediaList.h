// The media media files look in, in the order they were entered; the list
// retains its media.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMediaList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMediaList)
};

static_assert(sizeof(igMediaList) == 20, "no members of its own");

}  // namespace Gap::Core
