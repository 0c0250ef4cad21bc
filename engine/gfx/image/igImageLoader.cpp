/*
 * Registers the loader base as abstract, because load is pure virtual and derived classes supply
 * it.
 */
#include "engine/gfx/image/igImageLoader.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageLoader, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
