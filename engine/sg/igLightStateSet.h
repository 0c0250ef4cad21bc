// A group whose light-state attributes switch lights for its subtree.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igLightAttr;
class igLightStateAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igLightStateSet : public igGroup {
  IG_DECLARE_META(igLightStateSet)

 public:
  // Gives back the device resources of every light state.
  void releaseResources() override;

  // The light of the first enabled light state (with a light) of the
  // nearest light-state set at or above the node, along first parents;
  // null when there is none.
  static Attrs::igLightAttr* findEnabledLight(igNode* node);

  // Reflected field.
  Attrs::igLightStateAttrList* _lightEnables = nullptr;
};

}  // namespace Gap::Sg
