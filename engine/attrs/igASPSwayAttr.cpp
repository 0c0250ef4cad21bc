/*
 * Registers a direction vector and three floats as the reflected fields of a visual attribute;
 * both overrides are empty.
 */
#include "engine/attrs/igASPSwayAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// No entry here states a default of its own, so intended sway values have to be set on the object.
IG_FIELDS(igASPSwayAttr) = {
    IG_FIELD(Math::igVec3fMetaField, _direction),
    IG_FIELD(igFloatMetaField, _intensity),
    IG_FIELD(igFloatMetaField, _cycle),
    IG_FIELD(igFloatMetaField, _phase),
};
IG_DEFINE_META(igASPSwayAttr, igVisualAttribute, .fields = &igASPSwayAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPSwayAttr::apply(igVisualContext*) {}

void igASPSwayAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
