/*
 * Registers a class without fields, marked run-time only, under igObject.
 */
#include "engine/core/io/igPSPModuleLoader.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igPSPModuleLoader, igObject, .runTimeOnly = true, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
