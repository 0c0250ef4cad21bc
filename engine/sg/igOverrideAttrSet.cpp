/*
 * Registers igOverrideAttrSet as a subclass of igAttrSet without fields of its own.
 */
#include "engine/sg/igOverrideAttrSet.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igOverrideAttrSet, igAttrSet, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
