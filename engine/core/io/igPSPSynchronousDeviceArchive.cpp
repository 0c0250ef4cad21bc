#include "engine/core/io/igPSPSynchronousDeviceArchive.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igPSPSynchronousDeviceArchive, igSynchronousDeviceArchive, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
