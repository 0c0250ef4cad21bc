// A leaf node that holds lights.
#pragma once

#include "engine/sg/igNode.h"

namespace Gap::Attrs {
class igLightList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igLightSet : public igNode {
  IG_DECLARE_META(igLightSet)

 public:
  // Bit 1: every ancestor of a linked light set knows a light lies below.
  int getDefaultFlags() override;

  // Reflected field.
  Attrs::igLightList* _lights = nullptr;
};

}  // namespace Gap::Sg
