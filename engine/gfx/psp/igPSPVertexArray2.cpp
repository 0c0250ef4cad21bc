#include "engine/gfx/psp/igPSPVertexArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
void setupPSPVertexArray2Class() { igPSPVertexArray2::_Meta->_writeProxy = &igVertexArray2::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPVertexArray2, igVertexArray2, .fieldSetup = &setupPSPVertexArray2Class,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPSPVertexStream, igVertexStream, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
