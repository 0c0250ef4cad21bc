/*
 * Copies a time value between the attribute and the context's rendering time, unchanged in both
 * directions; apply and capture access the context directly, so it must not be null.
 */
#include "engine/attrs/igTimeAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igTimeAttr) = {
    IG_FIELD(igLongMetaField, _time),
};
IG_DEFINE_META(igTimeAttr, igVisualAttribute, .fields = &igTimeAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igTimeAttr::apply(Gfx::igVisualContext* context) { context->_renderingTime = _time; }

void igTimeAttr::capture(Gfx::igVisualContext* context) { _time = context->_renderingTime; }

}  // namespace Gap::Attrs
