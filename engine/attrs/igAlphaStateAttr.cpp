/*
 * Carries the alpha-test switch between the attribute, the visual context and a display list,
 * using one boolean field throughout.
 */
#include "engine/attrs/igAlphaStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igAlphaStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igAlphaStateAttr, igVisualAttribute, .fields = &igAlphaStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igAlphaStateAttr::apply(Gfx::igVisualContext* context) { context->setAlphaTestState(_enabled); }

void igAlphaStateAttr::capture(Gfx::igVisualContext* context) { setEnabled(context->getAlphaTestState()); }

// The flag is staged as 1 or 0 before writeRecord is called, because the call itself passes only
// the opcode. The writer's result is returned unchanged.
bool igAlphaStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpAlphaState);
}

void igAlphaStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
