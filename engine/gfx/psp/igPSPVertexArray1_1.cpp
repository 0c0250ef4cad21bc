#include "engine/gfx/psp/igPSPVertexArray1_1.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
void setupPSPVertexArray1_1Class() { igPSPVertexArray1_1::_Meta->_writeProxy = &igVertexArray1_1::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPVertexArray1_1, igVertexArray1_1, .fieldSetup = &setupPSPVertexArray1_1Class,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
