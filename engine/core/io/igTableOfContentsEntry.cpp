/*
 * Registers the reflected offset, size and name of a table-of-contents entry as plain data, with
 * no behaviour of its own.
 */
#include "engine/core/io/igTableOfContentsEntry.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igTableOfContentsEntry) = {
    IG_FIELD(igUnsignedLongMetaField, _offset),
    IG_FIELD(igUnsignedLongMetaField, _fileSize),
    IG_FIELD(igStringMetaField, _fileName),
};

IG_DEFINE_META(igTableOfContentsEntry, igObject, .fields = &igTableOfContentsEntry::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
