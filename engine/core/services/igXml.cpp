/*
 * Registers the XML document class with its two texts and its root node; of the three fields, the
 * root alone is marked constructed.
 */
#include "engine/core/services/igXml.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igXmlNode.h"

namespace Gap::Core {

IG_FIELDS(igXml) = {
    IG_FIELD(igStringMetaField, _deviceID),
    IG_FIELD(igStringMetaField, _filename),
    IG_FIELD(igObjectRefMetaField, _root).constructed(),
};

IG_DEFINE_META(igXml, igObject, .fields = &igXml::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
