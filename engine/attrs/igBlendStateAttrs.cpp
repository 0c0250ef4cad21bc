/*
 * Moves the blending switch between its attribute, the visual context and display lists. The
 * correction and control switches are only registered here, each with one boolean field, so their
 * values travel with the object but reach neither the context nor a record through this code.
 */
#include "engine/attrs/igBlendStateAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igBlendStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igBlendStateAttr, igVisualAttribute, .fields = &igBlendStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igBlendStateAttr::apply(Gfx::igVisualContext* context) { context->setBlendingState(_enabled); }

// The virtual setter is used so that an override in a derived class sees captured values as well.
void igBlendStateAttr::capture(Gfx::igVisualContext* context) { setEnabled(context->getBlendingState()); }

bool igBlendStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The flag must be staged before writeRecord, which is passed only the opcode.
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpBlendState);
}

void igBlendStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

IG_FIELDS(igBlendingCorrectionStateAttr) = {
    IG_FIELD(igBoolMetaField, _state),
};
IG_DEFINE_META(igBlendingCorrectionStateAttr, igVisualAttribute, .fields = &igBlendingCorrectionStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

IG_FIELDS(igBlendingControlStateAttr) = {
    IG_FIELD(igBoolMetaField, _state),
};
IG_DEFINE_META(igBlendingControlStateAttr, igVisualAttribute, .fields = &igBlendingControlStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

}  // namespace Gap::Attrs
