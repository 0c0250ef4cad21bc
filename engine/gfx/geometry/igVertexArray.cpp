#include "engine/gfx/geometry/igVertexArray.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"

namespace Gap::Gfx {

namespace {
void setupVertexArrayClass() { igVertexArray::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVertexArray1_1>; }
void setupVertexArray1_1Class() { igVertexArray1_1::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVertexArray1_1>; }
const Core::igClassFunction kVertexArrayListDependencies[] = {&igVertexArray::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVertexArray, Core::igObject, .abstract = true, .fieldSetup = &setupVertexArrayClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igVertexArray1_1, igVertexArray, .abstract = true, .fieldSetup = &setupVertexArray1_1Class,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexArrayList, Core::igObjectList, .dependencies = kVertexArrayListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igVertexArrayList::getElementMeta() { return igVertexArray::_Meta; }

}  // namespace Gap::Gfx
