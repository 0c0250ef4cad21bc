// An attribute set whose attributes override those below it.
#pragma once

#include "engine/sg/igAttrSet.h"

namespace Gap::Sg {

// Differs from igAttrSet only by its class.
class igOverrideAttrSet : public igAttrSet {
  IG_DECLARE_META(igOverrideAttrSet)
};

}  // namespace Gap::Sg
