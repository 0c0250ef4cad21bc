#include "engine/gfx/geometry/igAlignedLists.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igUnsignedCharAlignedList, Core::igUnsignedCharList, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igUnsignedIntAlignedList, Core::igUnsignedIntList, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
