/*
 * Carries a viewport rectangle and depth range between its fields, the visual context and a
 * display list. Capture goes through setViewport, so an override of that method sees captured
 * values too. The scissor extension pointer takes no part in any of these paths.
 */
#include "engine/attrs/igViewportAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igContextExtensions.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igViewportAttr) = {
    IG_FIELD(igIntMetaField, _x),
    IG_FIELD(igIntMetaField, _y),
    IG_FIELD(igIntMetaField, _w).value(639),
    IG_FIELD(igIntMetaField, _h).value(447),
    IG_FIELD(igObjectRefMetaField, _scissorExt)
        .transient()
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igFloatMetaField, _nearZ),
    IG_FIELD(igFloatMetaField, _farZ).value(1.0f),
};
IG_DEFINE_META(igViewportAttr, igVisualAttribute, .fields = &igViewportAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igViewportAttr::apply(igVisualContext* context) { context->setViewport(_x, _y, _w, _h, _nearZ, _farZ); }

void igViewportAttr::capture(igVisualContext* context) {
  // Zeroed so that a context that fills in nothing yields an empty viewport with a zero depth
  // range instead of indeterminate values.
  int x = 0, y = 0, width = 0, height = 0;
  float nearZ = 0.0f, farZ = 0.0f;
  context->getViewportWithDepth(x, y, width, height, nearZ, farZ);
  setViewport(x, y, width, height, nearZ, farZ);
}

// The staging slots are the record's only source of values, so all six must be filled before
// writeRecord. Their order, integers x, y, width, height and floats near, far, is the order the
// record is read in.
bool igViewportAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedInts[0] = _x;
  writer->_stagedInts[1] = _y;
  writer->_stagedInts[2] = _w;
  writer->_stagedInts[3] = _h;
  writer->_stagedFloats[0] = _nearZ;
  writer->_stagedFloats[1] = _farZ;
  return writer->writeRecord(kDLOpViewport, 4);
}

void igViewportAttr::setViewport(int x, int y, int width, int height, float nearZ, float farZ) {
  _x = x;
  _y = y;
  _w = width;
  _h = height;
  _nearZ = nearZ;
  _farZ = farZ;
}

}  // namespace Gap::Attrs
