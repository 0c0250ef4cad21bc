/*
 * Registers an attribute whose single field, 1 by default, is only carried along with the object:
 * apply and capture are empty, so neither the context nor the field changes.
 */
#include "engine/attrs/igColorScalerStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreLibrary.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igColorScalerStateAttr) = {
    // An enumeration without named values.
    IG_FIELD(igEnumMetaField, _state).metaEnum(&igGetEmptyMetaEnum, 1),
};
IG_DEFINE_META(igColorScalerStateAttr, igVisualAttribute, .fields = &igColorScalerStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igColorScalerStateAttr::apply(Gfx::igVisualContext*) {}

void igColorScalerStateAttr::capture(Gfx::igVisualContext*) {}

}  // namespace Gap::Attrs
