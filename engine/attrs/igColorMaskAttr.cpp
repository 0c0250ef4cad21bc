/*
 * Moves four channel write flags between the attribute and the visual context, always as a group.
 * They all start as true, so an untouched attribute lets every channel be written.
 */
#include "engine/attrs/igColorMaskAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igColorMaskAttr) = {
    IG_FIELD(igBoolMetaField, _red).value(true),  IG_FIELD(igBoolMetaField, _green).value(true),
    IG_FIELD(igBoolMetaField, _blue).value(true), IG_FIELD(igBoolMetaField, _alpha).value(true),
    IG_FIELD(igUnsignedIntMetaField, _unused),
};
IG_DEFINE_META(igColorMaskAttr, igVisualAttribute, .fields = &igColorMaskAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igColorMaskAttr::apply(Gfx::igVisualContext* context) { context->setColorMask(_red, _green, _blue, _alpha); }

// The fields themselves are passed as the outputs, so a captured mask does not go through setMask
// and an override of it is not called.
void igColorMaskAttr::capture(Gfx::igVisualContext* context) { context->getColorMask(_red, _green, _blue, _alpha); }

void igColorMaskAttr::setMask(bool red, bool green, bool blue, bool alpha) {
  _red = red;
  _green = green;
  _blue = blue;
  _alpha = alpha;
}

}  // namespace Gap::Attrs
