// A registered name only: abstract, without fields, never created.
#pragma once

#include "engine/core/object/igNamedObject.h"

namespace Gap::Sg {

class igAnimationHierarchy : public Core::igNamedObject {
  IG_DECLARE_META(igAnimationHierarchy)
};

}  // namespace Gap::Sg
