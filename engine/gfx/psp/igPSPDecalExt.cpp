/*
 * Turns decal offsets into polygon offsets on the attached context. Each attach replaces the
 * context but does not send it an offset stored earlier, so setDecalOffset must be called again.
 */
#include "engine/gfx/psp/igPSPDecalExt.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

// One decal unit defaults to an offset of 1; with 2 units, offset 3 becomes 6.0.
IG_FIELDS(igPSPDecalExt) = {
    IG_FIELD(igObjectRefMetaField, _context).uncounted(),
    IG_FIELD(igUnsignedIntMetaField, _offsetUnits).value(1u),
};
IG_DEFINE_META(igPSPDecalExt, igDecalExt, .fields = &igPSPDecalExt::_fields, .libraryGuard = &igGfxLibraryGuard)

void igPSPDecalExt::attach(Core::igContext* context) { _context = consoleContext(context); }

void igPSPDecalExt::setDecalOffset(unsigned int offset) {
  _decalOffset = offset;
  if (_context) _context->setPolygonOffset(static_cast<float>(offset * _offsetUnits));
}

}  // namespace Gap::Gfx
