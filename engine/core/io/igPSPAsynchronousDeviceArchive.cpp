#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igPSPAsynchronousDeviceArchive) = {
    IG_FIELD(igBoolMetaField, _seekStarted),
    IG_FIELD(igUnsignedLongMetaField, _sleepTime),
};

IG_DEFINE_META(igPSPAsynchronousDeviceArchive, igAsynchronousDeviceArchive,
               .fields = &igPSPAsynchronousDeviceArchive::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
