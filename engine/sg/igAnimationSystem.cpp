/*
 * Registers the abstract base class for whatever poses a skeleton, with its one reflected field; a
 * system counts as configured as soon as that skeleton reference is non-null.
 */
#include "engine/sg/igAnimationSystem.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimationSystem) = {
    IG_FIELD(igObjectRefMetaField, _skeleton),
};
IG_DEFINE_META(igAnimationSystem, Core::igNamedObject, .abstract = true, .fields = &igAnimationSystem::_fields,
               .libraryGuard = &igSgLibraryGuard)

bool igAnimationSystem::isConfigured() { return _skeleton != nullptr; }

}  // namespace Gap::Sg
