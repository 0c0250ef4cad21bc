// Steps shared by the drawing pass's functions (not part of the engine's
// interface).
#pragma once

#include "engine/math/igMatrix44f.h"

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
// Adds 1 to a scene-graph statistic.
void countStatistic(int id);
// False for bits beyond the mask's words (or without a mask), and, when
// `counted`, for bits at or beyond its bit count.
bool maskHasBit(const Core::igBitMask* mask, int bit, bool counted);
// The matrix of the last pushed model-view attribute; null when none is.
const Math::igMatrix44f* topModelView(igCommonTraversal* traversal);
// The model-view matrix in force (override, top or default); the identity
// without one.
void currentModelView(igCommonTraversal* traversal, Math::igMatrix44f& out);
// Pushes the list in order; pops it in reverse.
void pushAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes);
void popAttrList(igAttrStackManager* stacks, Attrs::igAttrList* attributes);
// An enabled vertex-blend state shared by every pass, made on first use.
Attrs::igVertexBlendStateAttr* blendingOn();
// Drops the shared attributes (class release).
void releaseSharedAttrs();

}  // namespace commonDrawing

}  // namespace Gap::Sg
