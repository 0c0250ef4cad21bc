// Switches that hold whole state groups of the console's rendering context
// off, whatever is asked: one byte each, 0 or 1, all 0 at start, shared by
// every context for the run. The disable extension writes them by feature
// index; the context's enable setters read them through igPSPEnableState.
#pragma once

namespace Gap::Gfx {

// The flag byte of a feature index: 0 texturing, 1 lighting, 2 alpha
// blending, 4 fog, 5 depth test, 6 vertex blending, 7 alpha test,
// 8 clipping, 9 face culling, 13 stencil test. Null for an index without a
// flag (3, 10 to 12, 14 and above, negatives).
unsigned char* igPSPDisableFlag(int feature);

// The flag of patch drawing, which has no feature index.
unsigned char* igPSPPatchDisableFlag();

// The enable state a setter stores: the request AND NOT the feature's flag
// (the request itself for a feature without a flag).
bool igPSPEnableState(bool request, int feature);

}  // namespace Gap::Gfx
