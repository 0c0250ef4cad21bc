/*
 * Registers the abstract stack trace class with the meta system.
 */
#include "engine/core/services/igStackTrace.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igStackTrace, igObject, .abstract = true, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
