/*
 * Describes a bump mapping group to the object system and implements its setters. The field table
 * gives the defaults and tells which helper objects are made with the shader and which fields are
 * transient. Setting a bump texture also records its image, while the other setters store one
 * value each.
 */
#include "engine/sg/igBumpMapShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Run as the finish step of the `_diffuseMaterial` row, so that a new shader starts with a diffuse
// material of (1, 1, 1).
void whiteDefault(igMetaField* field) { Attrs::igSetVec3fDefault(field, 1.0f, 1.0f, 1.0f); }

}  // namespace

// `_mats`, `_geoms` and `_geomHasTexture` are both constructed and transient: a new shader gets
// the objects, but their contents are run-time state and not settings to carry through files.
IG_FIELDS(igBumpMapShader) = {
    IG_FIELD(igObjectRefMetaField, _bumpTex),
    IG_FIELD(igObjectRefMetaField, _invBumpTex),
    IG_FIELD(igObjectRefMetaField, _mats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _geoms).constructed().transient(),
    IG_FIELD(igIntMetaField, _bumpTexCoordIndex).value(-1),
    IG_FIELD(igIntMetaField, _reservedTexCoordIndex).value(-1),
    IG_FIELD(igObjectRefMetaField, _lightPositions).constructed(),
    IG_FIELD(igObjectRefMetaField, _lightIntensities).constructed(),
    IG_FIELD(igUnsignedCharMetaField, _lightMask).value(255),
    IG_FIELD(igFloatMetaField, _strength).value(1.0f),
    IG_FIELD(igUnsignedCharMetaField, _ambient).value(16),
    IG_FIELD(igFloatMetaField, _diffuse).value(0.2f),
    IG_FIELD(Math::igMatrix44fMetaField, _m),
    IG_FIELD(igObjectRefMetaField, _ts),
    IG_FIELD(igObjectRefMetaField, _lights).constructed(),
    IG_FIELD(Math::igVec3fMetaField, _diffuseMaterial).finish(&whiteDefault),
    IG_FIELD(igObjectRefMetaField, _bumpTexImage),
    IG_FIELD(igObjectRefMetaField, _bumpTex1).transient(),
    IG_FIELD(igObjectRefMetaField, _unused).transient(),
    IG_FIELD(igObjectRefMetaField, _materialTex).transient(),
    IG_FIELD(igObjectRefMetaField, _bumpTextureCoordSource).constructed(),
    IG_FIELD(igObjectRefMetaField, _shiftedTextureCoordSource).constructed(),
    IG_FIELD(igObjectRefMetaField, _geomHasTexture).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _bumpTex2),
    IG_FIELD(igObjectRefMetaField, _normalTexture),
};
IG_DEFINE_META(igBumpMapShader, igGroup, .fields = &igBumpMapShader::_fields, .libraryGuard = &igSgLibraryGuard)

void igBumpMapShader::setBumpTex(Attrs::igTextureBindAttr* bind) {
  igSetCountedRef(_bumpTex, bind);
  if (!bind) return;
  // The image is taken once, at binding time. A texture put into the binding later is not
  // followed, so call this again after such a change.
  igSetCountedRef(_bumpTexImage, bind->_texture ? bind->_texture->getImage(0) : nullptr);
}

void igBumpMapShader::setBumpTexCoordIndex(int index) { _bumpTexCoordIndex = index; }

void igBumpMapShader::setReservedTexCoordIndex(int index) { _reservedTexCoordIndex = index; }

void igBumpMapShader::setInvBumpTex(Attrs::igTextureBindAttr* bind) { igSetCountedRef(_invBumpTex, bind); }

}  // namespace Gap::Sg
