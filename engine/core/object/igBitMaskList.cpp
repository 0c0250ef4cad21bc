/*
 * Defines, through one macro, a list based on igObjectList for igBitMask elements.
 */
#include "engine/core/object/igBitMaskList.h"

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igBitMaskList, igObjectList, igBitMask)

}  // namespace Gap::Core
