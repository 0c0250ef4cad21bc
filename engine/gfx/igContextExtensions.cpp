#include "engine/gfx/igContextExtensions.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreLibrary.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPContextExtensions.h"

namespace Gap::Gfx {

namespace {

// Writes through `_Meta` without a check, so it must not run before the class's descriptor exists.
// Only an address is stored, and nothing of the PSP class is called at this point.
void setupBlendEquationExtClass() {
  igBlendEquationExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPBlendEquationExt>;
}
void setupDecalExtClass() { igDecalExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPDecalExt>; }
void setupDisableExtClass() { igDisableExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPDisableExt>; }
void setupMultiTextureExtClass() { igMultiTextureExt::_Meta->_abstractProxy = &Core::igProxyTo<igPSPMultiTextureExt>; }

}  // namespace

using namespace Core;

// The descriptor names the Core's empty enumeration: the value reads and
// prints as a number.
IG_FIELDS(igBlendEquationExt) = {
    IG_FIELD(igEnumMetaField, _equation).metaEnum(&igGetEmptyMetaEnum, IG_GFX_BLENDING_EQUATION_ADD),
};
IG_DEFINE_META(igBlendEquationExt, Core::igContextExt, .abstract = true, .fields = &igBlendEquationExt::_fields,
               .fieldSetup = &setupBlendEquationExtClass, .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igDecalExt) = {
    IG_FIELD(igUnsignedIntMetaField, _decalOffset),
};
IG_DEFINE_META(igDecalExt, Core::igContextExt, .abstract = true, .fields = &igDecalExt::_fields,
               .fieldSetup = &setupDecalExtClass, .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igDisableExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupDisableExtClass,
               .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igLineWidthExt) = {
    IG_FIELD(igFloatMetaField, _fWidth).value(1.0f),
};
IG_DEFINE_META(igLineWidthExt, Core::igContextExt, .abstract = true, .fields = &igLineWidthExt::_fields,
               .libraryGuard = &igGfxLibraryGuard)

IG_DEFINE_META(igMultiTextureExt, Core::igContextExt, .abstract = true, .fieldSetup = &setupMultiTextureExtClass,
               .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igScissorExt, Core::igContextExt, .abstract = true, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igUserUCodeExt, Core::igContextExt, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
