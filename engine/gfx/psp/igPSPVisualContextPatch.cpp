// Curved-surface patches on the console context: the GE subdivides Bezier
// and B-spline patches itself, from the control points of the bound vertex
// array.
#include <cstdint>

#include "engine/core/services/igReport.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPDisableFlags.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// The GE's patch words hold 8 bits of each count.
constexpr int kMaxPatchCount = 0xFF;

// The edge types while the patch disable switch is set: nothing changes
// them, so both stay 0.
constexpr uint32_t kOverrideEdgeU = 0;
constexpr uint32_t kOverrideEdgeV = 0;

// The GE edge type of one nibble of the edge flags (u: 1, 2, 4; v: the same
// shifted by 4); 0 for anything else.
uint32_t patchEdgeType(unsigned int nibble) {
  switch (nibble) {
    case 1:
      return 3;
    case 2:
      return 1;
    case 4:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

void igPSPVisualContext::drawPatch(IG_GFX_DRAW_PATCH type, int uCount, int vCount, unsigned int edgeFlags) {
  if (!_pVertexArray || (type != IG_GFX_DRAW_PATCH_BEZIER && type != IG_GFX_DRAW_PATCH_BSPLINE)) {
    Core::igReportWarning("igPSPVisualContext not implemented yet\n");
    return;
  }
  // The counts come from files. The GE reads u x v control points, through
  // the bound indices when there are some, and holds 8 bits of each count.
  const unsigned int available = _pIndexArray ? _pIndexArray->_numIndices : _pVertexArray->_numVerts;
  if (!patchFits(uCount, vCount, available) || uCount > kMaxPatchCount || vCount > kMaxPatchCount) {
    const void* bounding = _pIndexArray ? static_cast<const void*>(_pIndexArray) : _pVertexArray;
    if (firstOverrunReport(bounding))
      Core::igReportWarning("A patch of %d x %d control points does not fit the %u %s of %p: not drawn\n", uCount,
                            vCount, available, _pIndexArray ? "indices" : "vertices", bounding);
    return;
  }
  if (!indexArrayDrawable(_pVertexArray->_numVerts)) return;
  flushState();
  const uint32_t counts = static_cast<uint32_t>(uCount) | static_cast<uint32_t>(vCount) << 8;
  const int vertices = uCount * vCount;
  // The patch word is a draw: it is written with the draw words, never by
  // a flush, so its dirty bit stays clear.
  uint32_t primitive = kGeBezierPatch;
  if (type == IG_GFX_DRAW_PATCH_BEZIER) {
    GeCommandShadow[0x05] = 0x05u << 24 | counts;
  } else {
    uint32_t edgeU = patchEdgeType(edgeFlags & 0xFu);
    uint32_t edgeV = patchEdgeType(edgeFlags >> 4 & 0xFu);
    if (*igPSPPatchDisableFlag()) {
      edgeU = kOverrideEdgeU;
      edgeV = kOverrideEdgeV;
    }
    GeCommandShadow[0x06] = 0x06u << 24 | counts | (edgeU & 0x3u) << 16 | (edgeV & 0x3u) << 18;
    primitive = kGeSplinePatch;
  }
  // Like any draw, a patch recorded into a render list goes into the list,
  // a volume list set for the next draw culls it, and the GE reads the
  // control points in place.
  const bool chunk = beginRenderListChunk();
  beginCulledDraw();
  writeDrawWords(vertices, 0, primitive, false);
  endCulledDraw();
  if (chunk) endRenderListChunk();
  if (_pVertexArray->_usageFlags & 0x4) _pVertexArray->_iSequence = static_cast<int>(_currentFifoTailSequence + 1);
}

void igPSPVisualContext::setPatchDivision(int u, int v) {
  _patchDivU = u;
  _patchDivV = v;
  setCommandBits(0x36, 0x7F7F, (static_cast<uint32_t>(u) & 0x7Fu) | (static_cast<uint32_t>(v) & 0x7Fu) << 8);
  _dirtyState |= kDirtyCommands;
}

void igPSPVisualContext::getPatchDivision(int& u, int& v) {
  u = _patchDivU;
  v = _patchDivV;
}

}  // namespace Gap::Gfx
