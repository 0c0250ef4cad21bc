// A transform whose matrix goes to the model-view matrix.
#pragma once

#include "engine/sg/igTransform.h"

namespace Gap::Sg {

// Differs from igTransform only by its class, which picks the traversal's
// function.
class igModelViewTransform : public igTransform {
  IG_DECLARE_META(igModelViewTransform)
};

}  // namespace Gap::Sg
