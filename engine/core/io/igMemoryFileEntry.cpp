/*
 * Registers the buffer pointer and the byte size as reflected fields; the pointer is a raw
 * reference, so no object counting applies to it.
 */
#include "engine/core/io/igMemoryFileEntry.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igMemoryFileEntry) = {
    IG_FIELD(igRawRefMetaField, _buffer),
    IG_FIELD(igUnsignedIntMetaField, _size),
};

IG_DEFINE_META(igMemoryFileEntry, igNamedObject, .fields = &igMemoryFileEntry::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
