/*
 * Picks a child by squared distance and remembers the choice with the band of distances over which
 * it holds. `selectChild` returns the remembered child while the distance stays in that band, and
 * otherwise searches the range list and stores a new band. `forgetChoice` empties this shared
 * state, on resolve and on resource release.
 */
#include "engine/sg/igLod.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLod) = {
    IG_FIELD(igObjectRefMetaField, _rangeList).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igObjectRefMetaField, _lastRange).transient(),
    IG_FIELD(igIntMetaField, _lastIndex).value(-1).transient(),
    IG_FIELD(igFloatMetaField, _lastLower).transient(),
    IG_FIELD(igFloatMetaField, _lastUpper).transient(),
    IG_FIELD(Math::igVec3fMetaField, _center),
    IG_FIELD(igObjectRefMetaField, _hysteresisList),
};
IG_DEFINE_META(igLod, igGroup, .fields = &igLod::_fields, .libraryGuard = &igSgLibraryGuard)

bool igLod::isSpecialGroup() { return true; }

// Tests the child, not the index, so a range that has no child also reports -1.
int igLod::getCurrentChildIndex() { return _lastRange ? _lastIndex : -1; }

// Setting both limits to 0 leaves an empty band: 0 <= d < 0 holds for no distance, so the next
// selection must search.
void igLod::forgetChoice() {
  igObject::releaseIfSet(_lastRange);
  _lastRange = nullptr;
  _lastIndex = -1;
  _lastLower = 0.0f;
  _lastUpper = 0.0f;
}

void igLod::userResolve() {
  igGroup::userResolve();
  forgetChoice();
}

void igLod::releaseResources() { forgetChoice(); }

void igLod::applyTransform(const Math::igMatrix44f& matrix) {
  igGroup::applyTransform(matrix);
  // The input is a copy because the result is written over `_center`.
  const Math::igVec3f center = _center;
  Math::igMatrix44f::transformPoint(matrix, center, _center);
}

igNode* igLod::selectChild(float d) {
  if (_lastLower <= d && d < _lastUpper) return _lastRange;
  const int n = _rangeList ? _rangeList->getCount() : 0;
  const float* r = n > 0 ? static_cast<const float*>(_rangeList->getData()) : nullptr;
  int i;
  if (d < _lastLower) {
    i = std::min(_lastIndex, n - 1);
    while (i >= 0 && d < r[i]) --i;
  } else {
    // Starts two past the last choice, as the next range is already known to be reached. With
    // ranges 0, 100, 400, last index 0 and d = 450, i goes from 2 to 3 and steps back to 2.
    i = std::max(_lastIndex + 2, 0);
    while (i < n && d >= r[i]) ++i;
    // The search starts past the last range when the last choice was there.
    i = std::min(i - 1, n - 1);
  }
  _lastIndex = i;
  igNode* choice = nullptr;
  if (i < 0) {
    _lastLower = 0.0f;
  } else {
    _lastLower = r[i];
    if (i < getChildCount()) choice = getChild(i);
  }
  // The new child is referenced before the old one is released, since both may be the same object.
  igObject::addRefIfSet(choice);
  igObject::releaseIfSet(_lastRange);
  _lastRange = choice;
  _lastUpper = i + 1 < n ? r[i + 1] : std::numeric_limits<float>::max();
  // Ranges are squared but hysteresis is in plain distance, hence the square roots. A range of 100
  // with hysteresis 2 is left upwards at (10 + 2)^2 = 144 and downwards at (10 - 2)^2 = 64.
  const int h = _hysteresisList ? _hysteresisList->getCount() : 0;
  if (h > 0) {
    const float* hyst = static_cast<const float*>(_hysteresisList->getData());
    if (i >= 0 && i < h) {
      const float lower = std::sqrt(_lastLower) - hyst[i];
      _lastLower = lower * lower;
    }
    if (i + 1 < h) {
      const float upper = std::sqrt(_lastUpper) + hyst[i + 1];
      _lastUpper = upper * upper;
    }
  }
  return _lastRange;
}

}  // namespace Gap::Sg
