// A group whose light-state attributes switch lights for its subtree.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igLightStateAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igLightStateSet : public igGroup {
  IG_DECLARE_META(igLightStateSet)

 public:
  // Reflected field.
  Attrs::igLightStateAttrList* _lightEnables = nullptr;
};

}  // namespace Gap::Sg
