#include "engine/gfx/psp/igPSPVisualContext.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {
void setupPSPVisualContextClass() { igPSPVisualContext::_Meta->_writeProxy = &igVisualContext::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPVisualContext, igVisualContext, .fieldSetup = &setupPSPVisualContextClass,
               .libraryGuard = &igGfxLibraryGuard)

int igPSPVisualContext::configure(void*) { return 1; }

int igPSPVisualContext::createRenderDestination(const RenderDestinationDesc*) { return -1; }

int igPSPVisualContext::getRenderDestination() { return -1; }

void igPSPVisualContext::getRenderDestinationSize(int, int*, int*) {}

}  // namespace Gap::Gfx
