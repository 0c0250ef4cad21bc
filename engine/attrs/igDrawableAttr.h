// The abstract base of every attribute whose application draws something.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igDrawableAttr : public igVisualAttribute {
  IG_DECLARE_META(igDrawableAttr)
};

}  // namespace Gap::Attrs
