/*
 * Registers an abstract named-object class with the type system and adds no behaviour.
 */
#include "engine/sg/igAnimationHierarchy.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

IG_DEFINE_META(igAnimationHierarchy, Core::igNamedObject, .abstract = true, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
