#include "engine/gfx/context/igVisualContext.h"

#include "engine/core/object/igMetaObject.h"

namespace Gap::Gfx {

IG_DEFINE_META(igVisualContext, Core::igContext, .abstract = true, .libraryGuard = &Core::igCoreLibraryGuard)

static_assert(sizeof(igVisualContext) == sizeof(Core::igContext), "no fields of its own yet");

}  // namespace Gap::Gfx
