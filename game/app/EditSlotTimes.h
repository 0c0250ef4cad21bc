// The times of an edit's slots as its lists are when this is made, for the
// many look-ups of a script's conversion: the values SlotToSeconds gives,
// summed the same way, found by a binary search instead of a walk over the
// measures.
#pragma once

#include <cstdint>

#include "game/app/EditChart.h"

class CKruEditData;

class EditSlotTimes {
 public:
  explicit EditSlotTimes(const CKruEditData& edit);
  // Seconds at the start of absolute slot `slot` (0 for slot <= 0).
  float SecondsAt(int32_t slot) const;

 private:
  // Per measure: its first slot and its start (s), then one entry past the
  // last measure; its slot length (s).
  int32_t firstSlot_[kEditMeasures + 1];
  float start_[kEditMeasures + 1];
  float slotSeconds_[kEditMeasures];
};
