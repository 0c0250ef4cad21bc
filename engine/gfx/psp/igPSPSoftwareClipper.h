// The optional software clipper of the console context: an object the
// context's `_clipper` may point at (nothing installs one by default). Each
// draw, while software clipping is set up and on, hands it a request; the
// clipper either drops the draw, writes a GE list of its own for the context
// to call, or leaves the draw to the context. Its output lists live in a ring
// of buffers that moves on by one at every endScene, so that the GE still
// reads last frame's lists while this frame's are written.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

class igPrimLengthArray;

// The nine words of one clipping request. The draw fills the first four and
// the constants; the clipper answers in listAddress and vertexCount.
struct igPSPClipperRequest {
  igPrimLengthArray* stripLengths;  // the bound strip-length array; null: none
  uint32_t drawType;                // IG_GFX_DRAW; strip runs: kind | 0x2000
  int32_t count;                    // primitives, or strips for strip runs
  int32_t first;                    // first vertex, or first strip for strip runs
  uint32_t reserved4 = 0;
  uint32_t listAddress = 0;  // answer: GE address of a list to call; 0 none
  uint32_t reserved6 = 0;
  int32_t vertexCount = 0;  // answer: vertices that list draws
  uint32_t reserved8 = 1;
};
static_assert(sizeof(igPSPClipperRequest) == 36, "a clipping request is nine words");

class igPSPSoftwareClipper {
 public:
  virtual ~igPSPSoftwareClipper() = default;
  // 0 drops the draw (nothing of it is visible). Otherwise, with a nonzero
  // listAddress the context calls that list in place of the draw; with none
  // it draws as usual.
  virtual int clip(igPSPClipperRequest& request) = 0;
  // The next buffer of the output ring takes this frame's lists.
  virtual void advanceOutputRing() = 0;
};

}  // namespace Gap::Gfx
