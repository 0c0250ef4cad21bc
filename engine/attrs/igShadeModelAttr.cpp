/*
 * Holds the shading mode, smooth by default, and hands it to the context, takes it back through
 * the virtual setMode or records it in a display list.
 */
#include "engine/attrs/igShadeModelAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igShadeModelAttr) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_SHADING_MODE, IG_GFX_SHADING_MODE_SMOOTH),
};
IG_DEFINE_META(igShadeModelAttr, igVisualAttribute, .fields = &igShadeModelAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igShadeModelAttr::apply(igVisualContext* context) { context->setShadingMode(_mode); }

void igShadeModelAttr::capture(igVisualContext* context) { setMode(context->getShadingMode()); }

bool igShadeModelAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Only one byte is staged, so a mode must lie within 0 to 255 to be recorded unchanged.
  writer->_stagedUByte = static_cast<uint8_t>(_mode);
  return writer->writeRecord(kDLOpShadeModel);
}

void igShadeModelAttr::setMode(IG_GFX_SHADING_MODE mode) { _mode = mode; }

}  // namespace Gap::Attrs
