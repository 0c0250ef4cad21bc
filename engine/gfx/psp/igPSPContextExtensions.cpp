/*
 * Registers the console's blend-equation, decal, disable and multi-texture extensions, each under
 * its generic extension class and with the graphics library's guard.
 */
#include "engine/gfx/psp/igPSPContextExtensions.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPSPBlendEquationExt, igBlendEquationExt, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPSPDecalExt, igDecalExt, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPSPDisableExt, igDisableExt, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPSPMultiTextureExt, igMultiTextureExt, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
