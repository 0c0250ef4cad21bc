// A group that shows one child chosen by the viewer's distance.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Core {
class igFloatList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igLod : public igGroup {
  IG_DECLARE_META(igLod)

 public:
  bool isSpecialGroup() override;

  // --- Virtual operation after igGroup's -----------------------------------
  // The index of the child chosen last, or -1 before any choice.
  virtual int getCurrentChildIndex();

  // Reflected fields: the distance bands and their hysteresis around
  // `_center`; the child chosen last, its index and the band that chose it
  // (run-time).
  Core::igFloatList* _rangeList = nullptr;
  igNode* _lastRange = nullptr;
  int _lastIndex;
  float _lastLower;
  float _lastUpper;
  Math::igVec3f _center;
  Core::igFloatList* _hysteresisList = nullptr;
};

}  // namespace Gap::Sg
