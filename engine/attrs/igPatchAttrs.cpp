/*
 * Draws a curved patch from a vertex array and passes subdivision counts to and from the context,
 * where they are kept apart from the patch, so the tessellation attribute has to be applied before
 * the patches it should affect.
 */
#include "engine/attrs/igPatchAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igVertexArray.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igPatchAttr) = {
    IG_FIELD(igObjectRefMetaField, _vertexArray),
    IG_FIELD(igEnumMetaField, _primType).metaEnum(&getMetaEnum_IG_GFX_DRAW_PATCH, IG_GFX_DRAW_PATCH_BEZIER),
    IG_FIELD(igIntMetaField, _cvertsU),
    IG_FIELD(igIntMetaField, _cvertsV),
    IG_FIELD(igUnsignedIntMetaField, _splineFlags),
};
IG_DEFINE_META(igPatchAttr, igDrawableAttr, .fields = &igPatchAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igPatchAttr::apply(igVisualContext* context) {
  // Bound before the check, so the context's vertex array changes even when no patch is drawn.
  context->setVertexArray(_vertexArray);
  // The counts come from files, and the graphics engine reads u x v control
  // vertices in place: a patch the array cannot hold is not drawn.
  if (!_vertexArray || !igVisualContext::patchFits(_cvertsU, _cvertsV, _vertexArray->_numVerts)) return;
  // A 4 x 4 patch needs 16 control vertices, so an array of 12 never gets here.
  context->drawPatch(_primType, _cvertsU, _cvertsV, _splineFlags);
}

IG_FIELDS(igPatchTesselationAttr) = {
    IG_FIELD(igIntMetaField, _divU).value(2),
    IG_FIELD(igIntMetaField, _divV).value(2),
};
IG_DEFINE_META(igPatchTesselationAttr, igVisualAttribute, .fields = &igPatchTesselationAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPatchTesselationAttr::apply(igVisualContext* context) { context->setPatchDivision(_divU, _divV); }

// The context writes straight into the two fields, replacing their default of 2.
void igPatchTesselationAttr::capture(igVisualContext* context) { context->getPatchDivision(_divU, _divV); }

}  // namespace Gap::Attrs
