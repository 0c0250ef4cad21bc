// The optional software clipper: draws go through it when one is installed.
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPSoftwareClipper.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// `_clipper` holds an igPSPSoftwareClipper (null: none installed).
igPSPSoftwareClipper* installedClipper(void* clipper) { return static_cast<igPSPSoftwareClipper*>(clipper); }

}  // namespace

bool igPSPVisualContext::clipWithInstalledClipper(IG_GFX_DRAW type, int count, int first) {
  igPSPSoftwareClipper* clipper = installedClipper(_clipper);
  // A render list replays later, in any frame: it keeps the whole draw.
  if (!clipper || !_clippingState || !getClippingState() || recordingRenderList()) return false;
  igPSPClipperRequest request{_pStripLengthArray, static_cast<uint32_t>(type), count, first};
  if (clipper->clip(request) == 0) return true;
  if (request.listAddress == 0) return false;

  setWritePointer(writeGeAddress(getWritePointer(), 0x0A, request.listAddress));
  addStatistic(kStatClipperVertices, request.vertexCount);
  addStatistic(kStatClipperPrimitives, count);
  return true;
}

void igPSPVisualContext::advanceClipperRing() {
  if (igPSPSoftwareClipper* clipper = installedClipper(_clipper)) clipper->advanceOutputRing();
}

}  // namespace Gap::Gfx
