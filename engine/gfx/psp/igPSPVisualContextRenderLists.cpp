// Render lists: GE command stream recorded once and called by handle.
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

bool igPSPVisualContext::beginRenderListChunk() { return false; }

void igPSPVisualContext::endRenderListChunk() {}

void igPSPVisualContext::countRenderListDraw(int, int) {}

RenderListPatch* igPSPVisualContext::addRenderListPatch(uint8_t) { return nullptr; }

}  // namespace Gap::Gfx
