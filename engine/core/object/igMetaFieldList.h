// An object list of field descriptors (igMetaField), each element counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igMetaFieldList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igMetaFieldList)
};

}  // namespace Gap::Core
