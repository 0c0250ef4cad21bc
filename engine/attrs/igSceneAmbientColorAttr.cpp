/*
 * Carries the scene's ambient colour as four floats that can be sent to the context, read back
 * from it or recorded in a display list.
 */
#include "engine/attrs/igSceneAmbientColorAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igSceneAmbientColorAttr) = {
    IG_FIELD(Math::igVec4fMetaField, _color),
};
IG_DEFINE_META(igSceneAmbientColorAttr, igVisualAttribute, .fields = &igSceneAmbientColorAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igSceneAmbientColorAttr::apply(Gfx::igVisualContext* context) { context->setSceneAmbientColor(_color); }

// The context fills `_color` directly, without going through the virtual setColor.
void igSceneAmbientColorAttr::capture(Gfx::igVisualContext* context) { context->getSceneAmbientColor(_color); }

bool igSceneAmbientColorAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The components are staged in x, y, z, w order before the record is written; the 4 passed to
  // writeRecord matches these slots.
  writer->_stagedColors[0] = _color.x;
  writer->_stagedColors[1] = _color.y;
  writer->_stagedColors[2] = _color.z;
  writer->_stagedColors[3] = _color.w;
  return writer->writeRecord(kDLOpSceneAmbientColor, 4);
}

void igSceneAmbientColorAttr::setColor(const Math::igVec4f& color) { _color = color; }

}  // namespace Gap::Attrs
