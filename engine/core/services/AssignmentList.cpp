/*
 * Defines a list class for Assignment elements and a getter that casts the untyped element back to
 * Assignment.
 */
#include "engine/core/services/AssignmentList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/Assignment.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(AssignmentList, igObjectList, Assignment)

Assignment* AssignmentList::getAssignment(int index) const { return static_cast<Assignment*>(get(index)); }

}  // namespace Gap::Core
