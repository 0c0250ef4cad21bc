// An object list of an archive's work items (igWorkItem), each counted.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igWorkItem;

class igWorkList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(igWorkList)

 public:
  igWorkItem* getItem(int index) const;
};

}  // namespace Gap::Core
