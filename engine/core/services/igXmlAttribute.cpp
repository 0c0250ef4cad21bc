/*
 * Registers the attribute class with its key and value as two string fields, in the order the
 * class declares them.
 */
#include "engine/core/services/igXmlAttribute.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igXmlAttribute) = {
    IG_FIELD(igStringMetaField, _key),
    IG_FIELD(igStringMetaField, _value),
};

IG_DEFINE_META(igXmlAttribute, igObject, .fields = &igXmlAttribute::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
