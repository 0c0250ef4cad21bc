/*
 * Moves the polygon drawing mode between the attribute, the visual context and a display list;
 * capture goes through the virtual setMode, so an override also sees captured values.
 */
#include "engine/attrs/igPolygonModeAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igPolygonModeAttr) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_RENDER_MODE, IG_GFX_RENDER_MODE_FILL),
};
IG_DEFINE_META(igPolygonModeAttr, igVisualAttribute, .fields = &igPolygonModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igPolygonModeAttr::apply(igVisualContext* context) { context->setRenderMode(_mode); }

void igPolygonModeAttr::capture(igVisualContext* context) { setMode(context->getRenderMode()); }

bool igPolygonModeAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The mode is staged before the record is written, since writeRecord receives only the opcode.
  // The cast keeps just the low eight bits.
  writer->_stagedUByte = static_cast<uint8_t>(_mode);
  return writer->writeRecord(kDLOpPolygonMode);
}

void igPolygonModeAttr::setMode(IG_GFX_RENDER_MODE mode) { _mode = mode; }

}  // namespace Gap::Attrs
