/*
 * Carries one unsigned mask between the attribute and the rendering context: apply writes it to
 * the context, capture takes the context's current value back, and the field's default has every
 * bit set.
 */
#include "engine/attrs/igGeometryMaskAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igGeometryMaskAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _mask).value(0xFFFFFFFFu),
};
IG_DEFINE_META(igGeometryMaskAttr, igVisualAttribute, .fields = &igGeometryMaskAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igGeometryMaskAttr::apply(Gfx::igVisualContext* context) { context->setGeometryMask(_mask); }

void igGeometryMaskAttr::capture(Gfx::igVisualContext* context) { _mask = context->getGeometryMask(); }

}  // namespace Gap::Attrs
