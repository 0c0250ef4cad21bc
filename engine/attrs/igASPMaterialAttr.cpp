/*
 * Registers the diffuse, specular and emission fields of a material, with two small callbacks that
 * supply the vector defaults.
 */
#include "engine/attrs/igASPMaterialAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// The callback receives the base igMetaField and downcasts it unchecked, so it may be attached to
// igVec4fMetaField entries only.
void aSPMaterialAttrDiffuseDefault(igMetaField* field) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(1.0f, 1.0f, 1.0f, 1.0f));
}

// The fourth component defaults to 0 here, where the diffuse default has 1.
void aSPMaterialAttrSpecularDefault(igMetaField* field) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(1.0f, 1.0f, 1.0f, 0.0f));
}

}  // namespace

// Scalar defaults sit inline through value(), while the two vector defaults come from finish()
// callbacks. Both selectors default to the MATERIAL component.
IG_FIELDS(igASPMaterialAttr) = {
    IG_FIELD(igEnumMetaField, _diffuseColorSelector)
        .metaEnum(&getMetaEnum_IG_GFX_MATERIAL_COMPONENT_ASP, IG_GFX_MATERIAL_COMPONENT_MATERIAL),
    IG_FIELD(Math::igVec4fMetaField, _diffuse).finish(&aSPMaterialAttrDiffuseDefault),
    IG_FIELD(igFloatMetaField, _diffuseAttenuation).value(1.0f),
    IG_FIELD(igFloatMetaField, _specularPower).value(32.0f),
    IG_FIELD(igEnumMetaField, _specularColorSelector)
        .metaEnum(&getMetaEnum_IG_GFX_MATERIAL_COMPONENT_ASP, IG_GFX_MATERIAL_COMPONENT_MATERIAL),
    IG_FIELD(Math::igVec4fMetaField, _specular).finish(&aSPMaterialAttrSpecularDefault),
    IG_FIELD(Math::igVec4fMetaField, _emission),
};
IG_DEFINE_META(igASPMaterialAttr, igVisualAttribute, .fields = &igASPMaterialAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPMaterialAttr::apply(igVisualContext*) {}

void igASPMaterialAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
