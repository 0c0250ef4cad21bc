/*
 * Ties each list class to its parent and to the value class it is made to hold. The element
 * classes are named only here, in the third argument, which is why igValueObjects.h is included
 * here and not by the lists' header.
 */
#include "engine/utils/igValueObjectLists.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Utils {

using Core::igNonRefCountedObjectList;
using Core::igObjectList;

// The second argument has to agree with the base class in the header, since it names the parent
// the list is registered under.
IG_DEFINE_OBJECT_LIST(igIntObjectList, igObjectList, igIntObject)
IG_DEFINE_OBJECT_LIST(igFloatObjectList, igObjectList, igFloatObject)
IG_DEFINE_OBJECT_LIST(igBoolObjectList, igObjectList, igBoolObject)
IG_DEFINE_OBJECT_LIST(igVec3fObjectList, igObjectList, igVec3fObject)
IG_DEFINE_OBJECT_LIST(igVec4fObjectList, igObjectList, igVec4fObject)
IG_DEFINE_OBJECT_LIST(igMatrixObjectList, igObjectList, igMatrixObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedIntObjectList, igNonRefCountedObjectList, igIntObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedFloatObjectList, igNonRefCountedObjectList, igFloatObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedBoolObjectList, igNonRefCountedObjectList, igBoolObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedVec3fObjectList, igNonRefCountedObjectList, igVec3fObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedVec4fObjectList, igNonRefCountedObjectList, igVec4fObject)
IG_DEFINE_OBJECT_LIST(igNonRefCountedMatrixObjectList, igNonRefCountedObjectList, igMatrixObject)

}  // namespace Gap::Utils
