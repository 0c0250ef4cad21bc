/*
 * Gives igArchiveHeader its field table and its meta object and adds no behaviour of its own.
 */
#include "engine/core/io/igArchiveHeader.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// -1318 is 0xFADA read as a signed 16-bit value: 64218 - 65536.
IG_FIELDS(igArchiveHeader) = {
    IG_FIELD(igShortMetaField, _magicNumber).value(-1318),
    IG_FIELD(igUnsignedIntMetaField, _identifier),
    IG_FIELD(igUnsignedIntMetaField, _version),
    IG_FIELD(igUnsignedLongMetaField, _archiveSize),
    IG_FIELD(igUnsignedLongMetaField, _tocOffset),
    IG_FIELD(igUnsignedIntMetaField, _tocSize),
};

IG_DEFINE_META(igArchiveHeader, igObject, .fields = &igArchiveHeader::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
