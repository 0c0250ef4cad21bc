#include "engine/gfx/igContextExtensions.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPContextExtensions.h"

namespace Gap::Gfx {

namespace {

void setupBlendEquationExtClass() {
  igBlendEquationExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPBlendEquationExt>;
}
void setupDecalExtClass() { igDecalExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPDecalExt>; }
void setupDisableExtClass() { igDisableExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPDisableExt>; }
void setupMultiTextureExtClass() { igMultiTextureExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPMultiTextureExt>; }

}  // namespace

IG_DEFINE_META(igBlendEquationExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupBlendEquationExtClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igDecalExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupDecalExtClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igDisableExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupDisableExtClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igLineWidthExt, Core::igContextExt, .abstract = true, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igMultiTextureExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupMultiTextureExtClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igScissorExt, Core::igContextExt, .abstract = true, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igUserUCodeExt, Core::igContextExt, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
