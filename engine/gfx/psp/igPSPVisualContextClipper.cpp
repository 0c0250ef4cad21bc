// The optional software clipper: draws go through it when one is installed.
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPSoftwareClipper.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

constexpr uint32_t kClipperCallWord = 0x0A000000u;

// `_clipper` holds an igPSPSoftwareClipper (null: none installed).
igPSPSoftwareClipper* installedClipper(void* clipper) { return static_cast<igPSPSoftwareClipper*>(clipper); }

}  // namespace

bool igPSPVisualContext::clipDraw(IG_GFX_DRAW type, int count, int first) {
  igPSPSoftwareClipper* clipper = installedClipper(_clipper);
  // A render list replays later, in any frame: it keeps the whole draw.
  if (!clipper || !_clippingState || !getClippingState() || _currentDListHandle >= 0) return false;
  igPSPClipperRequest request{_pStripLengthArray, static_cast<uint32_t>(type), count, first};
  if (clipper->clip(request) == 0) return true;
  if (request.listAddress == 0) return false;

  // Base and call, the base kept in the shadow as the draws keep it.
  const uint32_t list = request.listAddress;
  GeCommandShadow[0x10] = (GeCommandShadow[0x10] & ~0x000F0000u) | ((list >> 8) & 0x000F0000u);
  uint32_t* out = getWritePointer();
  *out++ = GeCommandShadow[0x10];
  *out++ = kClipperCallWord | (list & 0x00FFFFFFu);
  setWritePointer(out);
  addStatistic(kStatClipperVertices, request.vertexCount);
  addStatistic(kStatClipperPrimitives, count);
  return true;
}

void igPSPVisualContext::advanceClipperRing() {
  if (igPSPSoftwareClipper* clipper = installedClipper(_clipper)) clipper->advanceOutputRing();
}

}  // namespace Gap::Gfx
