#include "engine/core/services/igCallStackTracer.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igCallStackTracer, igUnsignedIntListNoClean, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
