#include "engine/gfx/geometry/igVertexStream.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"

namespace Gap::Gfx {

namespace {
void setupVertexStreamClass() { igVertexStream::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVertexStream>; }
const Core::igClassFunction kVertexDataListDependencies[] = {&igVertexData::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igVertexData, Core::igNamedObject, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igVertexDataList, Core::igObjectList, .dependencies = kVertexDataListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igVertexDataList::getElementMeta() { return igVertexData::_Meta; }

IG_DEFINE_META(igVertexStream, Core::igNamedObject, .fieldSetup = &setupVertexStreamClass,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
