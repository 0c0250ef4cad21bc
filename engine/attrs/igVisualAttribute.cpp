/*
 * Registers the abstract visual attribute type, on which concrete attributes build their own
 * metadata.
 */
#include "engine/attrs/igVisualAttribute.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Attrs {

IG_DEFINE_META(igVisualAttribute, igAttr, .abstract = true, .libraryGuard = &igAttrsLibraryGuard)

}  // namespace Gap::Attrs
