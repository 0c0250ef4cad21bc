/*
 * Chooses one child of a group by elapsed time. getChildAtTime folds the time since _startTime
 * into one cycle, whose length is the last usable end time, as the play mode asks, and then
 * searches the end times for the child. The first query may set _startTime, so later answers
 * depend on it.
 */
#include "engine/sg/igTimeSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSpecialDoubleList.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igTimeSwitch) = {
    IG_FIELD(igObjectRefMetaField, _timeList).constructed(),
    IG_FIELD(igDoubleMetaField, _startTime).value(-1.0),
    IG_FIELD(igEnumMetaField, _playMode)
        .metaEnum(&Utils::getMetaEnum_IG_UTILS_PLAY_MODE, Utils::IG_UTILS_PLAY_MODE_REPEAT),
};
IG_DEFINE_META(igTimeSwitch, igGroup, .fields = &igTimeSwitch::_fields, .libraryGuard = &igSgLibraryGuard)

bool igTimeSwitch::isSpecialGroup() { return true; }

igNode* igTimeSwitch::getChildAtTime(double seconds) {
  if (_startTime < 0.0) _startTime = seconds;
  const int childCount = getChildCount();
  if (childCount == 0) return nullptr;
  // A file may give fewer or more end times than children.
  const int timeCount = _timeList ? std::min(_timeList->getCount(), childCount) : 0;
  const double* times = timeCount > 0 ? static_cast<const double*>(_timeList->getData()) : nullptr;
  const double total = timeCount > 0 ? times[timeCount - 1] : 0.0;
  // The negated comparison also catches NaN; the divisions below need a finite length above zero.
  if (!(total > 0.0) || !std::isfinite(total)) return getChild(0);
  double elapsed = seconds - _startTime;
  if (!(elapsed > 0.0)) elapsed = 0.0;  // NaN too
  // Kept in doubles: the cycle count may pass what an int holds.
  const double cycles = std::floor(elapsed / total);
  const double rest = (elapsed / total - cycles) * total;
  double position = rest;
  if (_playMode == Utils::IG_UTILS_PLAY_MODE_BOUNCE)
    position = std::fmod(cycles, 2.0) != 0.0 ? total - rest : rest;
  else if (_playMode == Utils::IG_UTILS_PLAY_MODE_CLAMP)
    position = cycles > 0.0 ? total : elapsed;
  // Finds the first end time not before the position. With end times 1, 2 and 4 and 5.5 s elapsed,
  // repeating gives position 1.5 and child 1, while bouncing gives 2.5 and child 2.
  const int index = static_cast<int>(std::lower_bound(times, times + timeCount, position) - times);
  return getChild(std::min(index, timeCount - 1));
}

}  // namespace Gap::Sg
