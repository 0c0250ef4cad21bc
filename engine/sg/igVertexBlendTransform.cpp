/*
 * Registers the class under igTransform, adding no fields or behaviour of its own.
 */
#include "engine/sg/igVertexBlendTransform.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igVertexBlendTransform, igTransform, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
