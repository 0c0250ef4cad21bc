// Steps shared by the drawing pass's functions (not part of the engine's
// interface).
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Core {
class igBitMask;
}
namespace Gap::Attrs {
class igAttrList;
class igVertexBlendStateAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igAttrStackManager;
class igCommonTraversal;

namespace commonDrawing {

// 2 when the children aborted the pass, else 0.
int passResult(int childrenResult);
// Adds 1 to a scene-graph statistic; its counter is looked up once.
template <int id>
void countStatistic() {
  static int64_t* const counter = igTraversal::statisticCounter(id);
  if (counter) ++*counter;
}
// False for bits beyond the mask's words (or without a mask), and, when
// `counted`, for bits at or beyond its bit count. The bounds are kept here,
// not in igBitMask::testBit (whose callers keep the index below the count),
// because the two masks read differ: a child mask ends at its bit count,
// while a pass mask also draws the passes whose bits setAll set above its
// count in the last word.
bool maskHasBit(const Core::igBitMask* mask, int bit, bool counted);
// Pushes the list in order; pops it in reverse.
void pushAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes);
void popAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes);
// An enabled vertex-blend state shared by every pass, made on first use.
Attrs::igVertexBlendStateAttr* blendingOn();
// Matrix `index` of the palette of `count` matrices; the identity for an
// index it does not hold.
Math::igMatrix44f paletteMatrix(const Math::igMatrix44f* palette, int count, int index);
// Drops the shared attributes (class release).
void releaseSharedAttrs();

}  // namespace commonDrawing

}  // namespace Gap::Sg
