/*
 * Keeps a colour as floats together with the packed word derived from it, and sends only the word
 * to the context or a display list. The field's hook, setColor, initialisation and resolving each
 * refresh the word. Code that writes `_color` directly must call repack itself.
 */
#include "engine/attrs/igColorAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;

namespace {
// The packed word follows every change of `_color` made through its field.
void colorAttrRepack(void* object) { static_cast<igColorAttr*>(object)->repack(); }
void colorAttrColorField(igMetaField* field) {
  // Opaque white matches the packed field's default of 0xFFFFFFFF, so both forms agree from the
  // start.
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(1, 1, 1, 1));
  field->_invarianceFunction = &colorAttrRepack;
}
}  // namespace

IG_FIELDS(igColorAttr) = {
    IG_FIELD(Math::igVec4fMetaField, _color).finish(&colorAttrColorField),
    IG_FIELD(igUnsignedIntMetaField, _colorPacked).value(0xFFFFFFFFu).transient(),
};
IG_DEFINE_META(igColorAttr, igVisualAttribute, .fields = &igColorAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igColorAttr::repack() { _colorPacked = Math::igVec4f::packColor(_color, 1); }

void igColorAttr::apply(Gfx::igVisualContext* context) { context->setColorPacked(_colorPacked); }

// The captured word lasts until the next repack, which derives it from `_color` again.
void igColorAttr::capture(Gfx::igVisualContext* context) { _colorPacked = context->getColorPacked(); }

bool igColorAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The slot is signed, but the bits stay the same: opaque red, 0xFF0000FF, is staged as
  // -16776961.
  writer->_stagedInts[0] = static_cast<int32_t>(_colorPacked);
  return writer->writeRecord(kDLOpColor, 4);
}

void igColorAttr::setColor(float red, float green, float blue, float alpha) {
  _color = Math::igVec4f(red, green, blue, alpha);
  repack();
}

void igColorAttr::userInitialize(bool fromFile) {
  igVisualAttribute::userInitialize(fromFile);
  repack();
}

void igColorAttr::userResolve() {
  igVisualAttribute::userResolve();
  // The packed word is transient, so it is rebuilt here from the resolved `_color`.
  repack();
}

}  // namespace Gap::Attrs
