/*
 * Holds two separate pieces of scissor state, the rectangle and the scissor type, each as an
 * attribute that can be applied, captured and recorded without the other.
 */
#include "engine/attrs/igScissorAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// Width and height start at 640 and 480, while the other fields keep the initial value of their
// kind.
IG_FIELDS(igScissorAttr) = {
    IG_FIELD(igBoolMetaField, _enb),
    IG_FIELD(igIntMetaField, _x),
    IG_FIELD(igIntMetaField, _y),
    IG_FIELD(igIntMetaField, _w).value(640),
    IG_FIELD(igIntMetaField, _h).value(480),
};
IG_DEFINE_META(igScissorAttr, igVisualAttribute, .fields = &igScissorAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igScissorAttr::apply(igVisualContext* context) { context->setScissor(_x, _y, _w, _h); }

// Fills the four members in place and leaves `_enb` as it was.
void igScissorAttr::capture(igVisualContext* context) { context->getScissor(_x, _y, _w, _h); }

bool igScissorAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Slots 0 to 3 take x, y, width and height, matching the count of 4 passed to writeRecord.
  writer->_stagedInts[0] = _x;
  writer->_stagedInts[1] = _y;
  writer->_stagedInts[2] = _w;
  writer->_stagedInts[3] = _h;
  return writer->writeRecord(kDLOpScissor, 4);
}

// The values are stored as given, with no range check, and `_enb` is not touched.
void igScissorAttr::setScissor(int x, int y, int width, int height) {
  _x = x;
  _y = y;
  _w = width;
  _h = height;
}

IG_FIELDS(igScissorTypeAttr) = {
    IG_FIELD(igEnumMetaField, _type).metaEnum(&getMetaEnum_IG_GFX_SCISSOR_TYPE, IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT),
};
IG_DEFINE_META(igScissorTypeAttr, igVisualAttribute, .fields = &igScissorTypeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igScissorTypeAttr::apply(igVisualContext* context) { context->setScissorType(_type); }

void igScissorTypeAttr::capture(igVisualContext* context) { _type = context->getScissorType(); }

bool igScissorTypeAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The type goes in the byte slot, not the integer slots the rectangle uses, and no count is
  // passed.
  writer->_stagedUByte = static_cast<uint8_t>(_type);
  return writer->writeRecord(kDLOpScissorType);
}

}  // namespace Gap::Attrs
