/*
 * Registers the depth-of-field group's settings and their defaults with the reflection system.
 * There is no behaviour here; igDOFCamera writes most of these fields when it is activated.
 */
#include "engine/sg/igDOFShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igDOFShader) = {
    IG_FIELD(igBoolMetaField, _bEnabled),
    IG_FIELD(igFloatMetaField, _fBlurriness).value(2.0f),
    IG_FIELD(igFloatMetaField, _fFocusRange).value(100.0f),
    IG_FIELD(igFloatMetaField, _fHFOV).value(-1.0f),
    IG_FIELD(igFloatMetaField, _fVFOV).value(-1.0f),
    IG_FIELD(igFloatMetaField, _fNearClip).value(-1.0f),
    IG_FIELD(igFloatMetaField, _fFarClip).value(-1.0f),
    IG_FIELD(igFloatMetaField, _fAspectRatio).value(-1.0f),
    IG_FIELD(igBoolMetaField, _bChanged).value(true).transient(),
    IG_FIELD(igFloatMetaField, _fSmallHFOV).value(-1.0f),
    IG_FIELD(igFloatMetaField, _fSmallVFOV).value(-1.0f),
    IG_FIELD(igObjectRefMetaField, _pTmpAttrList).constructed().transient(),
};
IG_DEFINE_META(igDOFShader, igGroup, .fields = &igDOFShader::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
