#include "engine/gfx/image/igExternalImageEntry.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igExternalImageEntry, Core::igExternalDirEntry, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
