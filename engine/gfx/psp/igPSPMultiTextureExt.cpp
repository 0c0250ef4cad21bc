/*
 * Passes a stage's function on to the console context as the function of unit 0. attach has to
 * supply that context first; the reference is uncounted, so the extension does not keep it alive.
 */
#include "engine/gfx/psp/igPSPMultiTextureExt.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

IG_FIELDS(igPSPMultiTextureExt) = {
    IG_FIELD(igObjectRefMetaField, _context).uncounted(),
};
IG_DEFINE_META(igPSPMultiTextureExt, igMultiTextureExt, .fields = &igPSPMultiTextureExt::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPMultiTextureExt::attach(Core::igContext* context) { _context = consoleContext(context); }

void igPSPMultiTextureExt::setStageType(int, int, int) {}

void igPSPMultiTextureExt::setStageFunction(int, int, int function) {
  // The number is cast without translation, so callers pass IG_GFX_TEXTURE_FUNCTION_PSP values.
  if (_context) _context->setTextureFunction(0, static_cast<IG_GFX_TEXTURE_FUNCTION_PSP>(function));
}

void igPSPMultiTextureExt::setStageArgument(int, int, int, int, int) {}

}  // namespace Gap::Gfx
