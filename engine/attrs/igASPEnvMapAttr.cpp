/*
 * Registers four environment-map fields with the meta system and implements paired accessors for
 * the two Fresnel values.
 */
#include "engine/attrs/igASPEnvMapAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// Explicit defaults are given for the Fresnel pair alone: 0.2 for _fresnelR0 and 0.8 for
// _fresnelR1.
IG_FIELDS(igASPEnvMapAttr) = {
    IG_FIELD(igBoolMetaField, _fresnelState),
    IG_FIELD(Math::igVec4fMetaField, _modifyColor),
    IG_FIELD(igFloatMetaField, _fresnelR0).value(0.2f),
    IG_FIELD(igFloatMetaField, _fresnelR1).value(0.8f),
};
IG_DEFINE_META(igASPEnvMapAttr, igVisualAttribute, .fields = &igASPEnvMapAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPEnvMapAttr::apply(igVisualContext*) {}

void igASPEnvMapAttr::capture(igVisualContext*) {}

// Stores both values unclamped and leaves _fresnelState alone.
void igASPEnvMapAttr::setFresnel(float r0, float r1) {
  _fresnelR0 = r0;
  _fresnelR1 = r1;
}

void igASPEnvMapAttr::getFresnel(float& r0, float& r1) {
  r0 = _fresnelR0;
  r1 = _fresnelR1;
}

}  // namespace Gap::Attrs
