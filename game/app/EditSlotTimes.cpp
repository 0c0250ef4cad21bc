#include "game/app/EditSlotTimes.h"

#include <algorithm>
#include <iterator>

#include "game/app/CKruEditData.h"

EditSlotTimes::EditSlotTimes(const CKruEditData& edit) {
  float seconds = 0.0f;
  int32_t count = 0;
  for (int32_t m = 0; m < kEditMeasures; ++m) {
    firstSlot_[m] = count;
    start_[m] = seconds;
    slotSeconds_[m] = edit.SlotSeconds(m);
    seconds += edit.MeasureSeconds(m);
    count += edit.SlotsInMeasure(m);
  }
  firstSlot_[kEditMeasures] = count;
  start_[kEditMeasures] = seconds;
}

float EditSlotTimes::SecondsAt(int32_t slot) const {
  if (slot <= 0) return 0.0f;
  // The last measure starting at or before the slot; past the last measure
  // every slot lasts as one of measure 599.
  const int32_t* after = std::upper_bound(std::begin(firstSlot_), std::end(firstSlot_), slot);
  const auto m = static_cast<int32_t>(after - std::begin(firstSlot_)) - 1;
  if (m >= kEditMeasures)
    return start_[kEditMeasures] +
           static_cast<float>(slot - firstSlot_[kEditMeasures]) * slotSeconds_[kEditMeasures - 1];
  return start_[m] + static_cast<float>(slot - firstSlot_[m]) * slotSeconds_[m];
}
