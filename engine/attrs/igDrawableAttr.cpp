/*
 * Registers the abstract drawable attribute under igVisualAttribute, adding no fields or behaviour
 * of its own.
 */
#include "engine/attrs/igDrawableAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Attrs {

IG_DEFINE_META(igDrawableAttr, igVisualAttribute, .abstract = true, .libraryGuard = &igAttrsLibraryGuard)

}  // namespace Gap::Attrs
