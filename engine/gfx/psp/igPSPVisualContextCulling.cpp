// Culling volumes: the GE tests the screen box of a volume's corners and
// jumps past the draws it bounds when the box lies outside the view.
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

void igPSPVisualContext::setVolumeList(Math::igVolumeList*) {}

void igPSPVisualContext::beginCulledDraw() {}

void igPSPVisualContext::endCulledDraw() {}

}  // namespace Gap::Gfx
