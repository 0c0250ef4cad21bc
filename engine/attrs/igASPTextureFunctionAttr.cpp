/*
 * Registers three enum fields that choose how the colour, utility-colour and normal-map stages
 * behave; there are no accessors, so callers use the public members.
 */
#include "engine/attrs/igASPTextureFunctionAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// Each field has its own enum type, so its metaEnum getter and default must come from that same
// enum. Both colour stages default to MODULATE_RGBA, the normal map to LOCAL.
IG_FIELDS(igASPTextureFunctionAttr) = {
    IG_FIELD(igEnumMetaField, _colorStageFunction)
        .metaEnum(&getMetaEnum_IG_GFX_COLOR_TEXTURE_FUNCTION_ASP, IG_GFX_COLOR_TEXTURE_FUNCTION_MODULATE_RGBA),
    IG_FIELD(igEnumMetaField, _utilColorStageFunction)
        .metaEnum(&getMetaEnum_IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_ASP, IG_GFX_UTILCOLOR_TEXTURE_FUNCTION_MODULATE_RGBA),
    IG_FIELD(igEnumMetaField, _normalMapStageType)
        .metaEnum(&getMetaEnum_IG_GFX_NORMALMAP_TYPE_ASP, IG_GFX_NORMALMAP_TYPE_LOCAL),
};
IG_DEFINE_META(igASPTextureFunctionAttr, igVisualAttribute, .fields = &igASPTextureFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPTextureFunctionAttr::apply(igVisualContext*) {}

void igASPTextureFunctionAttr::capture(igVisualContext*) {}

}  // namespace Gap::Attrs
