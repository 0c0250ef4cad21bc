/*
 * Registers igMemoryImage as an abstract class under igImage, with the graphics library's guard.
 */
#include "engine/gfx/image/igMemoryImage.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igMemoryImage, igImage, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
