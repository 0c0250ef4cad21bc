// A list of contexts held without references (igContext elements).
#pragma once

#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectList.h"  // IG_DECLARE_OBJECT_LIST

namespace Gap::Core {

class igContextList : public igNonRefCountedObjectList {
  IG_DECLARE_OBJECT_LIST(igContextList)
};

}  // namespace Gap::Core
