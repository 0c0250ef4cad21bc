/*
 * Registers a fieldless group that always answers that no transform can be applied.
 */
#include "engine/sg/igSegment.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igSegment, igGroup, .libraryGuard = &igSgLibraryGuard)

bool igSegment::canApplyTransform() { return false; }

}  // namespace Gap::Sg
