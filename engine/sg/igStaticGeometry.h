// Geometry that the traversals treat as never changing.
#pragma once

#include "engine/sg/igGeometry.h"

namespace Gap::Sg {

// Differs from igGeometry only by its class.
class igStaticGeometry : public igGeometry {
  IG_DECLARE_META(igStaticGeometry)
};

}  // namespace Gap::Sg
