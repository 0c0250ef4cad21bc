// The drawing pass's model-view state as the node operations that read or
// wrap it see it (billboards, joints, cartoon shading): the matrix of the
// model-view attribute in force, and model-view attributes pushed around a
// subtree. Other passes have no model-view state.
#pragma once

#include "engine/math/igMatrix44f.h"

namespace Gap::Attrs {
class igModelViewMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igTraversal;

// The matrix of the model-view attribute in force; null when none is pushed
// or the traversal is no drawing pass.
const Math::igMatrix44f* igCurrentModelViewMatrix(igTraversal* traversal);
// The pass's pushModelViewMatrix; null (nothing pushed) when the traversal is
// no drawing pass.
Attrs::igModelViewMatrixAttr* igPushModelViewMatrix(igTraversal* traversal, const Math::igMatrix44f& matrix);
// Pops what igPushModelViewMatrix pushed (the pass's popModelViewMatrix); a
// null attribute pops nothing.
void igPopModelViewMatrix(igTraversal* traversal, Attrs::igModelViewMatrixAttr* pushed);

}  // namespace Gap::Sg
