/*
 * Makes the logged request visible to reflection; the class only carries data, so the field table
 * and the meta definition are all it needs here.
 */
#include "engine/core/io/igFileRequestEvent.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igFileRequestEvent) = {
    IG_FIELD(igStringMetaField, _filename),   IG_FIELD(igLongMetaField, _time),
    IG_FIELD(igUnsignedLongMetaField, _size), IG_FIELD(igUnsignedLongMetaField, _offset),
    IG_FIELD(igStringMetaField, _action),
};

IG_DEFINE_META(igFileRequestEvent, igObject, .fields = &igFileRequestEvent::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
