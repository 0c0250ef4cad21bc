#include "engine/gfx/image/igImageConvert.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConvert, igImageUtils, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
