// The assignments of one settings block, in text order.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class Assignment;

class AssignmentList : public igObjectList {
  IG_DECLARE_OBJECT_LIST(AssignmentList)

 public:
  Assignment* getAssignment(int index) const;
};

}  // namespace Gap::Core
