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
  // The group's step, then the cached choice is forgotten.
  void userResolve() override;
  // The children take the matrix, then `_center` moves with it as a point.
  void applyTransform(const Math::igMatrix44f& matrix) override;
  // Forgets the cached choice: the next selection searches afresh.
  void releaseResources() override;

  // The child for a squared eye distance, or null (below the first
  // switching value, or a range without a child). While the distance stays
  // in the band of the last choice, widened by the hysteresis distances on
  // both sides, that choice stays; otherwise the search starts from the
  // last range.
  igNode* selectChild(float squaredDistance);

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

 private:
  void forgetChoice();
};

}  // namespace Gap::Sg
