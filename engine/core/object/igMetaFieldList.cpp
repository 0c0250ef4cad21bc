/*
 * Defines igMetaFieldList through the object list macro, given igObjectList and igMetaField.
 */
#include "engine/core/object/igMetaFieldList.h"

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igMetaFieldList, igObjectList, igMetaField)

}  // namespace Gap::Core
