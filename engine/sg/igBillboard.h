// A group whose subtree turns towards the viewer.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Sg {

class igBillboard : public igGroup {
  IG_DECLARE_META(igBillboard)

 public:
  // The turn is computed each frame; no matrix folds into it.
  bool canApplyTransform() override;

  // Reflected fields: a plain int mode, the axis to turn about and the
  // origin to turn around.
  int _mode;
  Math::igVec3f _axis;
  Math::igVec3f _origin;
};

}  // namespace Gap::Sg
