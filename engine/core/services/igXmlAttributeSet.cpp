/*
 * Registers the attribute list class with igXmlAttribute as the type of its elements.
 */
#include "engine/core/services/igXmlAttributeSet.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlAttribute.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igXmlAttributeSet, igObjectList, igXmlAttribute)

}  // namespace Gap::Core
