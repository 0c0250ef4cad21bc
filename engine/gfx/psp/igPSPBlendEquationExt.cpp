/*
 * Passes the extension's stored equation to the console context when applied. attach has to supply
 * a context first, and an equation applied before that is not replayed later.
 */
#include "engine/gfx/psp/igPSPBlendEquationExt.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

// Uncounted, so this reference does not keep the context alive.
IG_FIELDS(igPSPBlendEquationExt) = {
    IG_FIELD(igObjectRefMetaField, _context).uncounted(),
};
IG_DEFINE_META(igPSPBlendEquationExt, igBlendEquationExt, .fields = &igPSPBlendEquationExt::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPBlendEquationExt::attach(Core::igContext* context) {
  if (!_context) _context = consoleContext(context);
}

void igPSPBlendEquationExt::apply() {
  if (_context) _context->setBlendEquation(_equation);
}

}  // namespace Gap::Gfx
