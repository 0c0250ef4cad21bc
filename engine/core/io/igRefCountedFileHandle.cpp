/*
 * Describes the shared handle's class to the reflection system: its two fields, a raw pointer and
 * an unsigned count, and the run-time only mark.
 */
#include "engine/core/io/igRefCountedFileHandle.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igRefCountedFileHandle) = {
    IG_FIELD(igRawRefMetaField, _fileHandle),
    IG_FIELD(igUnsignedIntMetaField, _fileHandleRefCount),
};

IG_DEFINE_META(igRefCountedFileHandle, igObject, .runTimeOnly = true, .fields = &igRefCountedFileHandle::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
