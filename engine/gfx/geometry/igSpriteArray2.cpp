#include "engine/gfx/geometry/igSpriteArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPSpriteArray2.h"

namespace Gap::Gfx {

namespace {
void setupSpriteArray2Class() { igSpriteArray2::_Meta->_abstractProxy = &Core::igProxyTo<igPSPSpriteArray2>; }
const Core::igClassFunction kSpriteArray2ListDependencies[] = {&igSpriteArray2::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igSpriteArray2, Core::igNamedObject, .abstract = true, .fieldSetup = &setupSpriteArray2Class,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igSpriteArray2List, Core::igObjectList, .dependencies = kSpriteArray2ListDependencies,
               .libraryGuard = &igGfxLibraryGuard)
Core::igMetaObject* igSpriteArray2List::getElementMeta() { return igSpriteArray2::_Meta; }

}  // namespace Gap::Gfx
