// A group that the traversals treat as one segment of a model.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Sg {

// No fields of its own; the traversals pick its function by class.
class igSegment : public igGroup {
  IG_DECLARE_META(igSegment)

 public:
  bool canApplyTransform() override;
};

}  // namespace Gap::Sg
