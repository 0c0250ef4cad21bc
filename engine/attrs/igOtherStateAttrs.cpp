/*
 * Describes the fields of four small state attributes and implements the few operations that do
 * something: setting and recording the pass count, and capturing the normal-normalisation switch
 * and the line width.
 */
#include "engine/attrs/igOtherStateAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igMultiPassStateAttr) = {
    IG_FIELD(igIntMetaField, _numPasses),
};
IG_DEFINE_META(igMultiPassStateAttr, igVisualAttribute, .fields = &igMultiPassStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

bool igMultiPassStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The mode is tested first, so a refused record leaves the writer's staged value as it was.
  if (writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return false;
  writer->_stagedInts[0] = _numPasses;
  return writer->writeRecord(kDLOpMultiPassState);
}

void igMultiPassStateAttr::setNumPasses(int numPasses) { _numPasses = numPasses; }

IG_FIELDS(igMultiSampleStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igMultiSampleStateAttr, igVisualAttribute, .fields = &igMultiSampleStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

IG_FIELDS(igNormalizeNormalsStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igNormalizeNormalsStateAttr, igVisualAttribute, .fields = &igNormalizeNormalsStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igNormalizeNormalsStateAttr::capture(Gfx::igVisualContext* context) {
  // The switch is only read: this class's apply is empty, so the attribute does not put a captured
  // value back into the context.
  _enabled = context->getNormalizeNormalsState();
}

IG_FIELDS(igLineWidthAttr) = {
    IG_FIELD(igFloatMetaField, _width).value(1.0f),
};
// New objects start with the same 1.0 that capture writes, so a capture changes only a width that
// was loaded or set to something else.
IG_DEFINE_META(igLineWidthAttr, igVisualAttribute, .fields = &igLineWidthAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igLineWidthAttr::capture(Gfx::igVisualContext*) { _width = 1.0f; }

}  // namespace Gap::Attrs
