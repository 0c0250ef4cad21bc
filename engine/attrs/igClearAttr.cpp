/*
 * Keeps the clear values in two forms: the colour and double depth that are edited, and the packed
 * word and float depth that the context takes. repack derives the second pair from the first. Code
 * that changes `_color` or `_depth` directly must call repack, or apply sends the old values.
 */
#include "engine/attrs/igClearAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

using namespace Core;

namespace {
void clearAttrOpaqueBlack(igMetaField* field) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(0, 0, 0, 1));
}
}  // namespace

IG_FIELDS(igClearAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _clearMode),
    IG_FIELD(Math::igVec4fMetaField, _color).finish(&clearAttrOpaqueBlack),
    IG_FIELD(Math::igVec4fMetaField, _accum),
    IG_FIELD(igDoubleMetaField, _depth).value(1.0),
    IG_FIELD(igUnsignedIntMetaField, _stencil),
    IG_FIELD(igUnsignedIntMetaField, _colorPacked).value(0xFFFFFFFFu).transient(),
    IG_FIELD(igFloatMetaField, _depthF).value(1.0f).transient(),
};
IG_DEFINE_META(igClearAttr, igVisualAttribute, .fields = &igClearAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igClearAttr::repack() {
  _colorPacked = Math::igVec4f::packColor(_color, 1);
  _depthF = static_cast<float>(_depth);
}

void igClearAttr::apply(Gfx::igVisualContext* context) {
  context->setClearDepth(_depthF);
  context->setClearColorPacked(_colorPacked);
  context->setClearStencil(_stencil);
  // The clear comes last because it uses the values just set. A mode of 3 clears colour and depth
  // (1 + 2); 0 sets the values and clears nothing.
  if (_clearMode != 0) context->clear(static_cast<int>(_clearMode));
}

void igClearAttr::capture(Gfx::igVisualContext* context) {
  _stencil = context->getClearStencil();
  _depthF = context->getClearDepth();
  // Keeps the double in line with the captured float, so a later repack gives the same depth.
  _depth = _depthF;
  _colorPacked = context->getClearColorPacked();
}

void igClearAttr::userInitialize(bool fromFile) {
  igVisualAttribute::userInitialize(fromFile);
  // Replaces the packed field's default of 0xFFFFFFFF with the word for `_color`.
  repack();
}

void igClearAttr::userResolve() {
  igVisualAttribute::userResolve();
  repack();
}

}  // namespace Gap::Attrs
