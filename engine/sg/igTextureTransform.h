// A transform whose matrix goes to a texture matrix unit.
#pragma once

#include "engine/sg/igTransform.h"

namespace Gap::Sg {

// Differs from igTransform only by its class, which picks the traversal's
// function.
class igTextureTransform : public igTransform {
  IG_DECLARE_META(igTextureTransform)
};

}  // namespace Gap::Sg
