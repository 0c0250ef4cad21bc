/*
 * Moves the mip-map slope and bias between an attribute, the console's visual context and display
 * lists, with apply and capture doing nothing when igConsoleContextOf gives null, and describes a
 * second set of parameters whose unit number is cached after loading.
 */
#include "engine/attrs/igMipMapAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igMipMapAttr) = {
    IG_FIELD(igIntMetaField, _l),
    IG_FIELD(igFloatMetaField, _k).value(-4.0f),
    IG_FIELD(igFloatMetaField, _offset),
};
IG_DEFINE_META(igMipMapAttr, igVisualAttribute, .fields = &igMipMapAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igMipMapAttr::apply(Gfx::igVisualContext* context) {
  if (Gfx::igPSPVisualContext* psp = igConsoleContextOf(context)) {
    psp->setMipmapOffset(_offset);
    psp->setMipmapSlope(_k);
  }
}

void igMipMapAttr::capture(Gfx::igVisualContext* context) {
  if (Gfx::igPSPVisualContext* psp = igConsoleContextOf(context)) {
    _offset = psp->_mipmapOffset;
    _k = psp->_mipmapSlope;
  }
}

bool igMipMapAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Position alone tells the two floats apart: the slope is 0 and the bias is 1, the reverse of
  // the order in which apply sets them.
  writer->_stagedFloats[0] = _k;
  writer->_stagedFloats[1] = _offset;
  return writer->writeRecord(kDLOpMipMap, 4);
}

IG_FIELDS(igMipMapParametersAttr) = {
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igMipMapParametersAttr, &igMipMapParametersAttr::_unitID>),
    IG_FIELD(igIntMetaField, _maxAnisotropy).value(1),
    IG_FIELD(igIntMetaField, _maxMipMapLevel),
    IG_FIELD(igFloatMetaField, _lodBias),
};
IG_DEFINE_META(igMipMapParametersAttr, igVisualAttribute, .fields = &igMipMapParametersAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igMipMapParametersAttr::userResolve() {
  igVisualAttribute::userResolve();
  // The cached copy has 16 bits, so the two agree only for units from -32768 to 32767.
  _cachedUnitID = static_cast<int16_t>(_unitID);
}

}  // namespace Gap::Attrs
