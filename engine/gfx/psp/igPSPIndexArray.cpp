/*
 * Registers the console's index array as an igIndexArray without added fields.
 */
#include "engine/gfx/psp/igPSPIndexArray.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igPSPIndexArray, igIndexArray, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
