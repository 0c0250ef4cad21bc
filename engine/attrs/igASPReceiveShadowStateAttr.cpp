/*
 * Registers a single reflected flag for a visual attribute whose overrides do nothing.
 */
#include "engine/attrs/igASPReceiveShadowStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// The flag defaults to true, so an object that never sets it counts as receiving shadows.
IG_FIELDS(igASPReceiveShadowStateAttr) = {
    IG_FIELD(igBoolMetaField, _state).value(true),
};
IG_DEFINE_META(igASPReceiveShadowStateAttr, igVisualAttribute, .fields = &igASPReceiveShadowStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPReceiveShadowStateAttr::apply(igVisualContext*) {}

void igASPReceiveShadowStateAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
