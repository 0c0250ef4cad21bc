#include "engine/gfx/geometry/igVertexArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"

namespace Gap::Gfx {

namespace {
void setupVertexArray2Class() { igVertexArray2::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVertexArray2>; }
const Core::igClassFunction kVertexArray2ListDependencies[] = {&igVertexArray2::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVertexArray2, Core::igNamedObject, .fieldSetup = &setupVertexArray2Class,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexArray2List, Core::igObjectList, .dependencies = kVertexArray2ListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igVertexArray2List::getElementMeta() { return igVertexArray2::_Meta; }

IG_DEFINE_META(igVertexArray2Helper, Core::igNamedObject, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
