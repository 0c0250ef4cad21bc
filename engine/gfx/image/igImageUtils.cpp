/*
 * Registers igImageUtils as an abstract class under igObject, with the graphics library's guard.
 */
#include "engine/gfx/image/igImageUtils.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageUtils, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
