/*
 * Registers the abstract igImageConvert with the meta system; its field setup hook stores a proxy
 * to igPSPImageConvert, which is how creation reaches the PSP class.
 */
#include "engine/gfx/image/igImageConvert.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPImageConvert.h"

namespace Gap::Gfx {

namespace {
void setupImageConvertClass() { igImageConvert::_Meta->_abstractProxy = &Core::igProxyTo<igPSPImageConvert>; }
}  // namespace

IG_DEFINE_META(igImageConvert, igImageUtils, .abstract = true, .fieldSetup = &setupImageConvertClass,
               .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
