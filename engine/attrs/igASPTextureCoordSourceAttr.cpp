/*
 * Registers a coordinate source and a coordinate index for each of three texture stages, plus a
 * refraction scale, and implements one accessor pair per stage. Each pair touches only its own
 * stage's two fields, so the stages can be set in any order. _refractScale has no accessor and is
 * reached as a public member.
 */
#include "engine/attrs/igASPTextureCoordSourceAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// All three modes default to the VERTEX source; the indices and the scale state no default here.
IG_FIELDS(igASPTextureCoordSourceAttr) = {
    IG_FIELD(igEnumMetaField, _colorStageMode)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_ASP, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP),
    IG_FIELD(igIntMetaField, _colorCoordIndex),
    IG_FIELD(igEnumMetaField, _utilColorStageMode)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_ASP, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP),
    IG_FIELD(igIntMetaField, _utilColorCoordIndex),
    IG_FIELD(igEnumMetaField, _normalMapStageMode)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE_ASP, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX_ASP),
    IG_FIELD(igIntMetaField, _normalMapCoordIndex),
    IG_FIELD(igFloatMetaField, _refractScale),
};
IG_DEFINE_META(igASPTextureCoordSourceAttr, igVisualAttribute, .fields = &igASPTextureCoordSourceAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igASPTextureCoordSourceAttr::apply(igVisualContext*) {}

void igASPTextureCoordSourceAttr::capture(igVisualContext*) {}

// Mode and index are stored together and unchecked: a negative index is kept as it is.
void igASPTextureCoordSourceAttr::setColorStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex) {
  _colorStageMode = mode;
  _colorCoordIndex = coordIndex;
}

void igASPTextureCoordSourceAttr::getColorStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex) {
  mode = _colorStageMode;
  coordIndex = _colorCoordIndex;
}

// Works on the utility-colour fields alone; the colour stage keeps its own mode and index.
void igASPTextureCoordSourceAttr::setUtilColorStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex) {
  _utilColorStageMode = mode;
  _utilColorCoordIndex = coordIndex;
}

void igASPTextureCoordSourceAttr::getUtilColorStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex) {
  mode = _utilColorStageMode;
  coordIndex = _utilColorCoordIndex;
}

void igASPTextureCoordSourceAttr::setNormalMapStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP mode, int coordIndex) {
  _normalMapStageMode = mode;
  _normalMapCoordIndex = coordIndex;
}

// Writes both out-parameters unconditionally, whatever the mode is.
void igASPTextureCoordSourceAttr::getNormalMapStage(IG_GFX_TEXTURE_COORD_SOURCE_ASP& mode, int& coordIndex) {
  mode = _normalMapStageMode;
  coordIndex = _normalMapCoordIndex;
}

}  // namespace Gap::Attrs
