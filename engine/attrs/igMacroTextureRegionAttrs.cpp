/*
 * Stores a macro texture region as two corners, in an integer and a float form. Only the integer
 * form has recording code here: it stages its four bounds and writes them as one record.
 */
#include "engine/attrs/igMacroTextureRegionAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igMacroTextureRegionAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _minU),
    IG_FIELD(igUnsignedIntMetaField, _minV),
    IG_FIELD(igUnsignedIntMetaField, _maxU),
    IG_FIELD(igUnsignedIntMetaField, _maxV),
};
IG_DEFINE_META(igMacroTextureRegionAttr, igVisualAttribute, .fields = &igMacroTextureRegionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

bool igMacroTextureRegionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Refused before anything is staged, so the writer's staging area stays untouched in the other
  // modes.
  if (writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return false;
  // The record pairs the bounds by axis, unlike the field order: minimum (0, 16) and maximum (64,
  // 32) are staged as 0, 64, 16, 32.
  writer->_stagedInts[0] = static_cast<int32_t>(_minU);
  writer->_stagedInts[1] = static_cast<int32_t>(_maxU);
  writer->_stagedInts[2] = static_cast<int32_t>(_minV);
  writer->_stagedInts[3] = static_cast<int32_t>(_maxV);
  return writer->writeRecord(kDLOpMacroTextureRegion, 4);
}

IG_FIELDS(igMacroTextureRegionAttr1_5) = {
    IG_FIELD(igFloatMetaField, _minU),
    IG_FIELD(igFloatMetaField, _minV),
    IG_FIELD(igFloatMetaField, _maxU),
    IG_FIELD(igFloatMetaField, _maxV),
};
IG_DEFINE_META(igMacroTextureRegionAttr1_5, igVisualAttribute, .fields = &igMacroTextureRegionAttr1_5::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

}  // namespace Gap::Attrs
