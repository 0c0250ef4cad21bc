/*
 * Registers a transform class that adds no fields or behaviour to igTransform.
 */
#include "engine/sg/igTextureTransform.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igTextureTransform, igTransform, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
