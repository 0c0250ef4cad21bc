/*
 * Registers a size and a screen-space flag as the reflected fields of a visual attribute.
 */
#include "engine/attrs/igASPExpandMeshAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// _screenSpace defaults to true, so an object that needs it off has to clear it.
IG_FIELDS(igASPExpandMeshAttr) = {
    IG_FIELD(igFloatMetaField, _size),
    IG_FIELD(igBoolMetaField, _screenSpace).value(true),
};
IG_DEFINE_META(igASPExpandMeshAttr, igVisualAttribute, .fields = &igASPExpandMeshAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPExpandMeshAttr::apply(igVisualContext*) {}

void igASPExpandMeshAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
