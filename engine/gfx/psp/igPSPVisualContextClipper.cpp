// The optional software clipper: draws go through it when one is installed.
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

bool igPSPVisualContext::clipDraw(IG_GFX_DRAW, int, int) { return false; }

void igPSPVisualContext::advanceClipperRing() {}

}  // namespace Gap::Gfx
