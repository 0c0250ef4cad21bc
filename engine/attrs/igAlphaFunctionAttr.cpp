/*
 * Carries the alpha-test comparison and its reference value between the attribute, the visual
 * context and a display list. Applying pushes both fields to the context, capturing reads them
 * back, and recording stages them in the writer.
 */
#include "engine/attrs/igAlphaFunctionAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// The comparison defaults to GEQUAL.
IG_FIELDS(igAlphaFunctionAttr) = {
    IG_FIELD(igEnumMetaField, _func).metaEnum(&getMetaEnum_IG_GFX_ALPHA_FUNCTION, IG_GFX_ALPHA_FUNCTION_GEQUAL),
    IG_FIELD(igFloatMetaField, _refValue),
};
IG_DEFINE_META(igAlphaFunctionAttr, igVisualAttribute, .fields = &igAlphaFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igAlphaFunctionAttr::apply(igVisualContext* context) {
  context->setAlphaFunction(_func);
  context->setAlphaReference(_refValue);
}

void igAlphaFunctionAttr::capture(igVisualContext* context) {
  setFunc(context->getAlphaFunction());
  setRefValue(context->getAlphaReference());
}

// Both values must be staged before writeRecord, which is not passed them. The function is
// narrowed to one byte, so its enum value has to fit in 0 to 255.
bool igAlphaFunctionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedFloats[0] = _refValue;
  writer->_stagedUByte = static_cast<uint8_t>(_func);
  return writer->writeRecord(kDLOpAlphaFunction, 4);
}

void igAlphaFunctionAttr::setFunc(IG_GFX_ALPHA_FUNCTION func) { _func = func; }

void igAlphaFunctionAttr::setRefValue(float refValue) { _refValue = refValue; }

}  // namespace Gap::Attrs
