// A transform whose matrix goes to a vertex-blend matrix unit.
#pragma once

#include "engine/sg/igTransform.h"

namespace Gap::Sg {

// Differs from igTransform only by its class, which picks the traversal's
// function.
class igVertexBlendTransform : public igTransform {
  IG_DECLARE_META(igVertexBlendTransform)
};

}  // namespace Gap::Sg
