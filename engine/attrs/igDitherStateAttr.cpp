/*
 * Carries a dither on/off flag and a 64-bit dither matrix between an attribute and the rendering
 * context. The flag works with any context, while the matrix is exchanged with a PSP context
 * alone; both go into a single display-list record.
 */
#include "engine/attrs/igDitherStateAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

IG_FIELDS(igDitherStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
    IG_FIELD(igUnsignedLongMetaField, _matrix),
};
IG_DEFINE_META(igDitherStateAttr, igVisualAttribute, .fields = &igDitherStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDitherStateAttr::apply(igVisualContext* context) {
  if (igPSPVisualContext* console = consoleContext(context)) console->setDitherMatrix(_matrix);
  context->setDitherState(_enabled);
}

// Without a console context `_matrix` keeps its previous value and just the flag is taken over.
void igDitherStateAttr::capture(igVisualContext* context) {
  if (igPSPVisualContext* console = consoleContext(context)) setMatrix(console->_ditherMatrix);
  setEnabled(context->_ditherState);
}

bool igDitherStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The matrix is split low half first: 0x1122334455667788 puts 0x55667788 in slot 0 and
  // 0x11223344 in slot 1.
  writer->_stagedInts[0] = static_cast<int32_t>(static_cast<uint32_t>(_matrix));
  writer->_stagedInts[1] = static_cast<int32_t>(static_cast<uint32_t>(_matrix >> 32));
  writer->_stagedUByte = _enabled ? 1 : 0;
  // Aligning to 8 puts the two halves on an 8-byte boundary, with the flag as the ninth payload
  // byte.
  return writer->writeRecord(kDLOpDitherMatrix, 8);
}

void igDitherStateAttr::setEnabled(bool enabled) { _enabled = enabled; }
void igDitherStateAttr::setMatrix(uint64_t matrix) { _matrix = matrix; }

}  // namespace Gap::Attrs
