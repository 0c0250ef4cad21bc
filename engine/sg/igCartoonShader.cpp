/*
 * Describes a cartoon shading group to the object system and implements its setters. The table
 * gives the defaults and tells which helper objects are made with the shader and which are
 * transient. Each setter changes one field, so textures and their coordinate indices are set
 * independently.
 */
#include "engine/sg/igCartoonShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransformSource.h"
#include "engine/sg/igTraversalFunctionList.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// A point light at the origin: (0, 0, 0, 1).
void originPointDefault(igMetaField* field) { Attrs::igSetVec4fDefault(field, 0.0f, 0.0f, 0.0f, 1.0f); }

}  // namespace

// The textures, `_ts` and `_light` are not constructed, so code that reads them has to allow for
// their absence. The light position takes its default from the finish step above.
IG_FIELDS(igCartoonShader) = {
    IG_FIELD(igObjectRefMetaField, _oTex),
    IG_FIELD(igObjectRefMetaField, _sTex),
    IG_FIELD(igObjectRefMetaField, _mats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _geoms).constructed().transient(),
    IG_FIELD(igIntMetaField, _oTexCoordIndex),
    IG_FIELD(igIntMetaField, _sTexCoordIndex),
    IG_FIELD(Math::igVec4fMetaField, _lightPosition).finish(&originPointDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _m),
    IG_FIELD(igObjectRefMetaField, _ts),
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(igObjectRefMetaField, _savedTraversalFunctions).constructed(),
    IG_FIELD(igObjectRefMetaField, _geometryMetaObjects).constructed(),
    IG_FIELD(igObjectRefMetaField, _tcs0).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _tcs1).constructed().transient(),
};
IG_DEFINE_META(igCartoonShader, igGroup, .fields = &igCartoonShader::_fields, .libraryGuard = &igSgLibraryGuard)

void igCartoonShader::setOTex(Attrs::igTextureBindAttr* bind) { igSetCountedRef(_oTex, bind); }

// Leaves `_sTexCoordIndex` as it is; a caller that changes both the texture and its coordinate
// index makes two calls.
void igCartoonShader::setSTex(Attrs::igTextureBindAttr* bind) { igSetCountedRef(_sTex, bind); }

void igCartoonShader::setOTexCoordIndex(int index) { _oTexCoordIndex = index; }

void igCartoonShader::setSTexCoordIndex(int index) { _sTexCoordIndex = index; }

}  // namespace Gap::Sg
