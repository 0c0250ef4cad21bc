#include "engine/gfx/psp/igPSPSpriteArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
void setupPSPSpriteArray2Class() { igPSPSpriteArray2::_Meta->_writeProxy = &igSpriteArray2::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPSpriteArray2, igSpriteArray2, .fieldSetup = &setupPSPSpriteArray2Class,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
