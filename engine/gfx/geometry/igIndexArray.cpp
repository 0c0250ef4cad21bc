#include "engine/gfx/geometry/igIndexArray.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPIndexArray.h"

namespace Gap::Gfx {

namespace {
void setupIndexArrayClass() { igIndexArray::_Meta->_abstractProxy = &Core::igProxyTo<igPSPIndexArray>; }
void setupPrimLengthArrayClass() { igPrimLengthArray::_Meta->_abstractProxy = &Core::igProxyTo<igPrimLengthArray1_1>; }
}  // namespace

IG_DEFINE_META(igIndexArray, Core::igObject, .abstract = true, .fieldSetup = &setupIndexArrayClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPrimLengthArray, Core::igObject, .abstract = true, .fieldSetup = &setupPrimLengthArrayClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPrimLengthArray1_1, igPrimLengthArray, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
