/*
 * Registers the image helper class, a plain igObject without reflected fields.
 */
#include "engine/gfx/psp/igPSPImageUtils.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPSPImageUtils, Core::igObject, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
