/*
 * Gives access by feature index to disable flags that live outside the object. A change made
 * through one extension is therefore seen through every other, and neither accessor uses _context.
 */
#include "engine/gfx/psp/igPSPDisableExt.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

using namespace Core;

IG_FIELDS(igPSPDisableExt) = {
    IG_FIELD(igObjectRefMetaField, _context).uncounted(),
};
IG_DEFINE_META(igPSPDisableExt, igDisableExt, .fields = &igPSPDisableExt::_fields, .libraryGuard = &igGfxLibraryGuard)

void igPSPDisableExt::attach(Core::igContext* context) { _context = static_cast<igPSPVisualContext*>(context); }

// A feature without a flag, such as 3, is ignored silently.
void igPSPDisableExt::setDisableState(int feature, bool flag) {
  if (unsigned char* byte = igPSPDisableFlag(feature)) *byte = flag ? 1 : 0;
}

int igPSPDisableExt::getDisableState(int feature) {
  const unsigned char* byte = igPSPDisableFlag(feature);
  // -1 tells a feature without a flag apart from one whose flag is 0.
  return byte ? *byte : -1;
}

}  // namespace Gap::Gfx
