// The console context's answers to the reserved operations.
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

void igPSPVisualContext::setReservedStateA() {}
int igPSPVisualContext::getReservedStateA() { return 0; }
int igPSPVisualContext::reservedTextureQuery() { return 1; }
int igPSPVisualContext::reservedTextureQuery2() { return 0; }

}  // namespace Gap::Gfx
