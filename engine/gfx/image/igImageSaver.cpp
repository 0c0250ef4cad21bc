#include "engine/gfx/image/igImageSaver.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageSaver, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
