// Switches that hold whole state groups of the console's rendering context
// off, whatever is asked: one byte each, 0 or 1, all 0 at start, shared by
// every context for the run. The disable extension writes them by feature
// index; the context's enable setters read them through igPSPEnableState.
#pragma once

namespace Gap::Gfx {

// Feature indices of the switches.
enum igPSPDisableFeature : int {
  kDisableTexturing = 0,
  kDisableLighting = 1,
  kDisableBlending = 2,
  kDisableFog = 4,
  kDisableDepthTest = 5,
  kDisableVertexBlending = 6,
  kDisableAlphaTest = 7,
  kDisableClipping = 8,
  kDisableCulling = 9,
  kDisableStencil = 13,
};

// The flag byte of a feature index. Null for an index without a flag (3,
// 10 to 12, 14 and above, negatives).
unsigned char* igPSPDisableFlag(int feature);

// The flag of patch drawing, which has no feature index.
unsigned char* igPSPPatchDisableFlag();

// The enable state a setter stores: the request AND NOT the feature's flag
// (the request itself for a feature without a flag).
bool igPSPEnableState(bool request, int feature);

}  // namespace Gap::Gfx
