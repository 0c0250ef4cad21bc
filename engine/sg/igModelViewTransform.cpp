/*
 * Registers a transform type that adds no reflected fields to its base.
 */
#include "engine/sg/igModelViewTransform.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igModelViewTransform, igTransform, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
