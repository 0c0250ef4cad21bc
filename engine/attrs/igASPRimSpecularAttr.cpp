/*
 * Registers a flag, a colour, a power and a self-luminous factor as reflected fields, with a
 * callback for the colour's default.
 */
#include "engine/attrs/igASPRimSpecularAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// Sets white with a fourth component of 0. The downcast is unchecked, so the callback fits
// igVec4fMetaField entries only.
void aSPRimSpecularAttrColorDefault(igMetaField* field) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(1.0f, 1.0f, 1.0f, 0.0f));
}

}  // namespace

IG_FIELDS(igASPRimSpecularAttr) = {
    IG_FIELD(igBoolMetaField, _state),
    IG_FIELD(Math::igVec4fMetaField, _color).finish(&aSPRimSpecularAttrColorDefault),
    IG_FIELD(igFloatMetaField, _power).value(5.0f),
    IG_FIELD(igFloatMetaField, _selfLuminous).value(1.0f),
};
// Registration names igVisualAttribute as the parent, matching the C++ base class.
IG_DEFINE_META(igASPRimSpecularAttr, igVisualAttribute, .fields = &igASPRimSpecularAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPRimSpecularAttr::apply(igVisualContext*) {}

void igASPRimSpecularAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
