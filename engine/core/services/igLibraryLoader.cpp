/*
 * Registers the abstract loader class directly under igObject, without reflected fields.
 */
#include "engine/core/services/igLibraryLoader.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_META(igLibraryLoader, igObject, .abstract = true, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
