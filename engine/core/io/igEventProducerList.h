// The event producers of an interface manager, retained, in polling order.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igEventProducerList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igEventProducerList)
};

}  // namespace Gap::Core
