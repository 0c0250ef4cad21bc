/*
 * Moves the clipping switch between its attribute, the visual context and display lists, where it
 * is recorded as one byte. The flag starts as true, so an untouched attribute turns clipping on
 * when applied.
 */
#include "engine/attrs/igClippingStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igClippingStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igClippingStateAttr, igVisualAttribute, .fields = &igClippingStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igClippingStateAttr::apply(Gfx::igVisualContext* context) { context->setClippingState(_enabled); }

// Stored through the virtual setter, so a derived class can react to a captured state.
void igClippingStateAttr::capture(Gfx::igVisualContext* context) { setEnabled(context->getClippingState()); }

bool igClippingStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Staged as exactly 0 or 1, before the call that writes the record.
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpClippingState);
}

void igClippingStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
