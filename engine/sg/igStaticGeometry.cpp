/*
 * Registers the static geometry class under igGeometry, adding no fields.
 */
#include "engine/sg/igStaticGeometry.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igStaticGeometry, igGeometry, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
