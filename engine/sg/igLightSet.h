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
  // Gives back every light's device resources.
  void releaseResources() override;
  // Moves every light: its position as a point, its direction through the
  // matrix's 3 x 3 part.
  void applyTransform(const Math::igMatrix44f& matrix) override;

  // Reflected field.
  Attrs::igLightList* _lights = nullptr;
};

}  // namespace Gap::Sg
