/*
 * Moves stencil settings between attribute fields, the visual context and display lists. Both
 * classes follow one pattern: apply pushes fields to the context, capture reads them back through
 * the virtual setters, and recordToDisplayList stages values in the writer before asking it to
 * write one record. The setters only change fields, so a new value reaches the context at the next
 * apply.
 */
#include "engine/attrs/igStencilAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// --- Stencil function --------------------------------------------------------------

IG_FIELDS(igStencilFunctionAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _refVal),
    IG_FIELD(igEnumMetaField, _func).metaEnum(&getMetaEnum_IG_GFX_STENCIL_FUNCTION, IG_GFX_STENCIL_FUNCTION_ALWAYS),
    IG_FIELD(igUnsignedIntMetaField, _writeMask).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _readMask).value(0xFFFFFFFFu),
    IG_FIELD(igEnumMetaField, _stenFailOp)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
    IG_FIELD(igEnumMetaField, _stenPassZPassOp)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
    IG_FIELD(igEnumMetaField, _stenPassZFailOp)
        .metaEnum(&getMetaEnum_IG_GFX_STENCIL_OPERATION, IG_GFX_STENCIL_OPERATION_KEEP),
};
// By default the test function is "always", the three operations are "keep" and both masks have
// all 32 bits set.
IG_DEFINE_META(igStencilFunctionAttr, igVisualAttribute, .fields = &igStencilFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igStencilFunctionAttr::apply(igVisualContext* context) {
  // The argument order is stencil fail, then stencil pass with depth pass, then stencil pass with
  // depth fail. The same order is used by getOperations, setOperations and the record.
  context->setStencilOperations(_stenFailOp, _stenPassZPassOp, _stenPassZFailOp);
  context->setStencilReference(_refVal);
  context->setStencilFunction(_func);
  context->setStencilMask(_readMask);
}

// Only these two values are read back, so an apply after a capture still sends this attribute's
// own operations and read mask.
void igStencilFunctionAttr::capture(igVisualContext* context) {
  setReference(context->getStencilReference());
  setFunction(context->getStencilFunction());
}

// Operations and reference come through virtual getters, so an override changes what is recorded;
// the masks and the function are read straight from the fields. apply reads fields only.
bool igStencilFunctionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  IG_GFX_STENCIL_OPERATION fail, depthPass, depthFail;
  getOperations(fail, depthPass, depthFail);
  // The casts keep the bit pattern: a mask of 0xFFFFFFFF is staged as -1, the same 32 bits.
  writer->_stagedInts[0] = static_cast<int32_t>(getReference());
  writer->_stagedInts[1] = static_cast<int32_t>(_readMask);
  writer->_stagedInts[2] = static_cast<int32_t>(_writeMask);
  // The function and the operations are narrowed to one byte each, so their enum values must fit
  // in one.
  writer->_stagedUByte = static_cast<uint8_t>(_func);
  writer->_stagedBytes[0] = static_cast<int8_t>(fail);
  writer->_stagedBytes[1] = static_cast<int8_t>(depthPass);
  writer->_stagedBytes[2] = static_cast<int8_t>(depthFail);
  // All values must be staged before this call. Three 4-byte integers and four single bytes make
  // 16 bytes of payload.
  return writer->writeRecord(kDLOpStencilFunction, 4);
}

void igStencilFunctionAttr::getOperations(IG_GFX_STENCIL_OPERATION& fail, IG_GFX_STENCIL_OPERATION& depthPass,
                                          IG_GFX_STENCIL_OPERATION& depthFail) {
  fail = _stenFailOp;
  depthPass = _stenPassZPassOp;
  depthFail = _stenPassZFailOp;
}

void igStencilFunctionAttr::setReference(uint32_t reference) { _refVal = reference; }
uint32_t igStencilFunctionAttr::getReference() { return _refVal; }
void igStencilFunctionAttr::setFunction(IG_GFX_STENCIL_FUNCTION function) { _func = function; }

void igStencilFunctionAttr::setOperations(IG_GFX_STENCIL_OPERATION fail, IG_GFX_STENCIL_OPERATION depthPass,
                                          IG_GFX_STENCIL_OPERATION depthFail) {
  _stenFailOp = fail;
  _stenPassZPassOp = depthPass;
  _stenPassZFailOp = depthFail;
}

void igStencilFunctionAttr::setReadMask(uint32_t mask) { _readMask = mask; }
void igStencilFunctionAttr::setWriteMask(uint32_t mask) { _writeMask = mask; }

// --- Stencil state -----------------------------------------------------------------

IG_FIELDS(igStencilStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igStencilStateAttr, igVisualAttribute, .fields = &igStencilStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igStencilStateAttr::apply(igVisualContext* context) { context->setStencilState(_enabled); }
// Goes through the virtual setter, so an override of setEnabled also sees captured values.
void igStencilStateAttr::capture(igVisualContext* context) { setEnabled(context->getStencilState()); }
bool igStencilStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Staged as exactly 1 or 0.
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpStencilState);
}
void igStencilStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
