// A group that shows the children whose bits are set.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Core {
class igBitMask;
}  // namespace Gap::Core

namespace Gap::Sg {

class igSwitch : public igGroup {
  IG_DECLARE_META(igSwitch)

 public:
  // After the group's insertion, `_childMask` holds one bit per child (0
  // bits without a child list); the bits stay with the positions, so a new
  // child starts hidden only when the mask grew over it.
  bool insertChild(int index, igNode* child) override;
  bool isSpecialGroup() override;

  // Reflected field: bit i shows child i.
  Core::igBitMask* _childMask = nullptr;
};

}  // namespace Gap::Sg
